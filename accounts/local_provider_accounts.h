#pragma once

#include "platform/provider_accounts.h"

namespace zr {

// Provider accounts on the embedded store, which is the player's own machine:
// the account linked to a provider user is the first "AccountInfo" document
// (in the store's order) whose "Auth" carries the user ID; a link needs no
// one's consent, so it is accepted at once and the account's write-back
// stores the ID. The token is not needed here. The store is
// CloudStoreUtility::Instance->db, read at each call.
class LocalProviderAccounts : public ProviderAccounts {
 public:
  // An empty user ID is NotFound: unlinked accounts hold "" and must not match.
  void FindAccount(IdentityProviderKind provider, const ProviderCredential& credential, Found done) override;
  void LinkAccount(IdentityProviderKind provider, const ProviderCredential& credential, const std::string& accountId,
                   Linked done) override;
};

// The field of "Auth" that carries the provider's user ID: "FacebookID", "AppleID", "PlayGamesID".
const char* AuthFieldName(IdentityProviderKind provider);

}  // namespace zr
