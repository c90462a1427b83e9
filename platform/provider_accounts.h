#pragma once

#include <functional>
#include <string>

#include "platform/identity_provider.h"

namespace zr {

// How a find or a link by a provider credential ended.
enum class ProviderAccountStatus {
  Ok,
  NotFound,  // no account is linked to the credential's user
  Refused,   // the credential was not accepted (a token that does not verify)
  Failed,    // the store could not be reached or read
};

// Where provider credentials meet accounts: the store that finds the account
// linked to a provider user, and that links a provider user to the player's
// own account. The embedded store looks the user ID up in its own documents
// (the player's own machine); a shared store sends the token, which its
// server verifies, and never trusts the bare ID.
// Every `done` runs once, on the main thread, possibly inside the call.
class ProviderAccounts {
 public:
  using Found = std::function<void(ProviderAccountStatus, const std::string& accountId)>;
  using Linked = std::function<void(ProviderAccountStatus)>;

  virtual ~ProviderAccounts() = default;
  // The account linked to the provider user; with Ok, its account ID.
  virtual void FindAccount(IdentityProviderKind provider, const ProviderCredential& credential, Found done) = 0;
  // Links the provider user to the account `accountId`. Ok means the account
  // may now carry the user ID in its "Auth" (its record's write-back keeps it).
  virtual void LinkAccount(IdentityProviderKind provider, const ProviderCredential& credential,
                           const std::string& accountId, Linked done) = 0;
};

}  // namespace zr
