#pragma once

#include <functional>

#include "accounts/provider_link.h"
#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

// Facebook login: the user ID of the signed-in user finds the account whose
// "Auth.FacebookID" carries it. The login asks for "user_friends" and
// "public_profile".
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). The provider must outlive this component.
class FacebookUtility : public Component {
 public:
  using Action = std::function<void()>;

  static inline FacebookUtility* Instance = nullptr;

  explicit FacebookUtility(IdentityProvider& provider) : _provider(provider) {}

  void Awake() override;
  void OnDestroy() override;

  // Signs in, then finds the account linked to the signed-in user: on
  // success "ACCOUNT_ID" names it and `afterLoginSuccess` runs. A sign-in
  // that did not sign in (cancelled, failed, not offered here, another kind
  // of credential), or no linked account, calls `afterLoginFail`; a store
  // that could not be read calls `afterReadFailed`. At most one runs, once.
  void FacebookLogin(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed);

  // Signs in asking for "public_profile" only, then links the signed-in
  // user to the current account (its "Auth" then carries the user ID);
  // `afterSynced` gets the outcome, once, unless this service is gone first.
  void SyncWithFacebook(ProviderLink::Done afterSynced);
  // The provider this service signs in with (its name and whether this
  // device offers it).
  const IdentityProvider& Provider() const { return _provider; }

 private:
  IdentityProvider& _provider;
};

}  // namespace zr
