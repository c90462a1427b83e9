#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/engine/component.h"
#include "platform/identity_provider.h"

namespace zr {

// How linking the account to a provider ended, as the link tab tells it.
enum class LinkOutcome {
  Linked,
  Cancelled,     // the player closed the provider's screen
  NotAvailable,  // this device does not offer the provider
  Failed,        // the provider failed, gave another kind of credential, or the store refused or failed
};

// What the three provider services share for a link: sign in with the
// provider, then link the signed-in user to the current account.
struct ProviderLink {
  using Done = std::function<void(LinkOutcome)>;
  using Sync = void (AccountUtility::*)(const ProviderCredential& credential, AccountUtility::Synced done);

  // Asks `provider` to sign in with `permissions`; a signed-in user is
  // linked with `sync` on AccountUtility::Instance. `done` runs once, on the
  // main thread, unless `owner` is destroyed first. Every outcome but
  // Linked is logged.
  static void Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions, Sync sync,
                  Done done);
};

}  // namespace zr
