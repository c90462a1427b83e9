/*
 * Answers provider account requests from the document store. FindAccount turns the provider into a
 * field path, queries the account collection for the user ID and translates the store's result
 * into a ProviderAccountStatus, while LinkAccount answers before it returns and writes nothing
 * itself. The names AuthFieldName returns must match the fields of Authorization, or the lookups
 * would find no account.
 */
#include "accounts/local_provider_accounts.h"

#include <cassert>

#include "accounts/account_collections.h"
#include "accounts/cloud_store_utility.h"
#include "platform/log.h"

namespace zr {

const char* AuthFieldName(IdentityProviderKind provider) {
  switch (provider) {
    case IdentityProviderKind::Facebook:
      return "FacebookID";
    case IdentityProviderKind::Apple:
      return "AppleID";
    case IdentityProviderKind::PlayGames:
      return "PlayGamesID";
  }
  // Reached only by a value outside the listed kinds; with no default case, compilers can warn
  // when a new kind lacks a name.
  return "";
}

void LocalProviderAccounts::FindAccount(IdentityProviderKind provider, const ProviderCredential& credential,
                                        Found done) {
  const std::string path = std::string("Auth.") + AuthFieldName(provider);
  if (credential.userId.empty()) {
    Log("Refused to look up an account by an empty " + path);
    return done(ProviderAccountStatus::NotFound, "");
  }
  assert(CloudStoreUtility::Instance != nullptr && "Provider lookups need CloudStoreUtility to be registered first.");
  if (CloudStoreUtility::Instance == nullptr) return done(ProviderAccountStatus::Failed, "");
  CloudStoreUtility::Instance->db.RunQuery(
      Query::WhereEquals(std::string(AccountCollections::kAccountInfo), path, credential.userId),
      [done = std::move(done)](StoreStatus status, const QuerySnapshot& result) {
        // A failed read stays distinct from an empty result, so the caller can tell a store
        // problem from a user without a linked account.
        if (status != StoreStatus::Ok) return done(ProviderAccountStatus::Failed, "");
        if (result.Documents.empty()) return done(ProviderAccountStatus::NotFound, "");
        done(ProviderAccountStatus::Ok, result.Documents.front().Id);
      });
}

void LocalProviderAccounts::LinkAccount(IdentityProviderKind /*provider*/, const ProviderCredential& credential,
                                        const std::string& /*accountId*/, Linked done) {
  done(credential.userId.empty() ? ProviderAccountStatus::Refused : ProviderAccountStatus::Ok);
}

}  // namespace zr
