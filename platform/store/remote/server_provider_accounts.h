#pragma once

#include "platform/provider_accounts.h"
#include "platform/store/remote/remote_accounts.h"

namespace zr {

// Provider accounts through the store server: a find is the server's
// sign-in with the provider's token (its verified user ID names the account,
// whose new device secret then signs this device in), a link is the
// server's link, which stores the verified ID in the signed-in account (the
// current one: the `accountId` of a link is not sent, the server takes the
// caller's own). The bare user ID is never sent, so a credential without a
// token is Refused at once. While the server is known to be unreachable
// both end Failed at once (logged).
class ServerProviderAccounts : public ProviderAccounts {
 public:
  explicit ServerProviderAccounts(RemoteAccounts& accounts) : _accounts(accounts) {}

  void FindAccount(IdentityProviderKind provider, const ProviderCredential& credential, Found done) override;
  void LinkAccount(IdentityProviderKind provider, const ProviderCredential& credential, const std::string& accountId,
                   Linked done) override;

 private:
  RemoteAccounts& _accounts;
};

}  // namespace zr
