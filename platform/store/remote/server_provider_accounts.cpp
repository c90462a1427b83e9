/*
 * Turns a provider sign-in or link into a call on the shared RemoteAccounts, made with the
 * provider's key and token, and hands the resulting status to the caller's completion. An empty
 * token never gets that far: the completion then runs before the method returns, and nothing is
 * logged.
 */
#include "platform/store/remote/server_provider_accounts.h"

#include "platform/log.h"

namespace zr {
namespace {

// Statuses other than these two write nothing, so a caller learns of them through its completion
// alone.
void LogFailure(const char* what, ProviderAccountStatus status) {
  if (status == ProviderAccountStatus::Failed) Log(std::string(what) + " could not be made through the store server");
  if (status == ProviderAccountStatus::Refused) Log(std::string(what) + ": the store server refused the provider's token");
}

}  // namespace

void ServerProviderAccounts::FindAccount(IdentityProviderKind provider, const ProviderCredential& credential,
                                         Found done) {
  if (credential.token.empty()) return done(ProviderAccountStatus::Refused, "");
  _accounts.SignIn(std::string(ProviderKey(provider)), credential.token,
                   [done = std::move(done)](ProviderAccountStatus status, const std::string& accountId) {
                     LogFailure("A provider sign-in", status);
                     done(status, accountId);
                   });
}

void ServerProviderAccounts::LinkAccount(IdentityProviderKind provider, const ProviderCredential& credential,
                                         const std::string& /*accountId*/, Linked done) {
  if (credential.token.empty()) return done(ProviderAccountStatus::Refused);
  _accounts.Link(std::string(ProviderKey(provider)), credential.token, [done = std::move(done)](ProviderAccountStatus status) {
    LogFailure("A provider link", status);
    done(status);
  });
}

}  // namespace zr
