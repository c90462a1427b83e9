#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

// Facebook login: the user ID of the signed-in user finds the account whose
// "Auth.FacebookID" carries it. The login asks for "user_friends" and
// "public_profile".
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). The provider must outlive this component. Linking an account to the
// provider from the settings is not offered yet.
class FacebookUtility : public Component {
 public:
  using Action = std::function<void()>;

  static inline FacebookUtility* Instance = nullptr;

  explicit FacebookUtility(IdentityProvider& provider) : _provider(provider) {}

  void Awake() override;
  void OnDestroy() override;

  // Signs in, then finds the account linked to the signed-in user: on
  // success "ACCOUNT_ID" names it and `afterLoginSuccess` runs. A cancelled
  // or failed sign-in, or no linked account, calls `afterLoginFail`; a store
  // that could not be read calls `afterReadFailed`. At most one runs, once.
  void FacebookLogin(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed);

 private:
  IdentityProvider& _provider;
};

}  // namespace zr
