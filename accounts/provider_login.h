#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

class AccountUtility;

// What the three provider services share for a login: sign in with the
// provider, then find the account linked to the signed-in user.
struct ProviderLogin {
  using Action = std::function<void()>;
  using Lookup = void (AccountUtility::*)(const ProviderCredential& credential, Action afterLoggedIn,
                                          Action afterFailed, Action afterReadFailed);

  // Asks `provider` to sign in with `permissions`. A sign-in that did not
  // end SignedIn (cancelled, failed, not offered here, another kind of
  // credential) calls `afterFailed`; a signed-in user's credential is looked
  // up with `lookup` on AccountUtility::Instance, which calls `afterLoggedIn`
  // ("ACCOUNT_ID" then names the account), `afterFailed` (no linked account)
  // or `afterReadFailed` (the store could not be read). Nothing runs once
  // `owner` is destroyed. At most one action runs, once, on the main thread.
  static void Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions,
                  Lookup lookup, Action afterLoggedIn, Action afterFailed, Action afterReadFailed);
};

// A log line for a sign-in that did not end SignedIn.
std::string SignInProblem(const IdentityProvider& provider, SignInStatus status);

}  // namespace zr
