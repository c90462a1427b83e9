#pragma once

#include <functional>

#include "accounts/provider_link.h"
#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

// Sign in with Apple: the Apple user identifier finds the account whose
// "Auth.AppleID" carries it. Neither the name nor the e-mail address is asked
// for. Where the device has no Sign in with Apple, its provider says so
// (NotAvailable), and a credential of another kind counts as a failure.
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). The provider must outlive this component.
class AppleSignInUtiliity : public Component {
 public:
  using Action = std::function<void()>;

  static inline AppleSignInUtiliity* Instance = nullptr;

  explicit AppleSignInUtiliity(IdentityProvider& provider) : _provider(provider) {}

  void Awake() override;
  void OnDestroy() override;

  // Signs in, then finds the account linked to the signed-in user: on
  // success "ACCOUNT_ID" names it and `afterLoginSuccess` runs. A sign-in
  // that did not sign in (cancelled, failed, not offered here, another kind
  // of credential), or no linked account, calls `afterLoginFail`; a store
  // that could not be read calls `afterReadFailed`. At most one runs, once.
  void LoginWithApple(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed);

  // Signs in, then links the signed-in user to the current
  // account (its "Auth" then carries the user ID); `afterSynced` gets the
  // outcome, once, unless this service is gone first.
  void SyncWithApple(ProviderLink::Done afterSynced);
  // The provider this service signs in with (its name and whether this
  // device offers it).
  const IdentityProvider& Provider() const { return _provider; }

 private:
  IdentityProvider& _provider;
};

}  // namespace zr
