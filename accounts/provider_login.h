#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

class AccountUtility;

// What the three provider services share for a login: sign in with the
// provider, then find the account that carries the provider's user ID.
struct ProviderLogin {
  using Action = std::function<void()>;
  using Lookup = void (AccountUtility::*)(const std::string& providerID, Action afterLoggedIn, Action afterFailed,
                                          Action afterReadFailed);

  // Asks `provider` to sign in with `permissions`. A cancelled or failed
  // sign-in calls `afterFailed`; a signed-in user is looked up with `lookup`
  // on AccountUtility::Instance, which calls `afterLoggedIn` ("ACCOUNT_ID"
  // then names the account), `afterFailed` (no account carries the ID) or
  // `afterReadFailed` (the store could not be read). Nothing runs once
  // `owner` is destroyed. At most one action runs, once, on the main thread.
  static void Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions,
                  Lookup lookup, Action afterLoggedIn, Action afterFailed, Action afterReadFailed);
};

}  // namespace zr
