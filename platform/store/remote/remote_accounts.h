#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/account_issuer.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/device_secret_file.h"
#include "platform/store/remote/remote_document_store.h"

namespace zr {

// The accounts of the store server: POST accounts makes one (its ID and
// device secret), POST sign-in gets a new secret for the account linked to a
// provider's verified token (the only way back for a device that lost its
// secret), POST link stores a provider's verified ID in the signed-in
// account. A secret received is written to the secret file and given to the
// store before any later request goes out. Requests run in order with the
// store's own; results arrive on the main thread.
class RemoteAccounts final : public AccountIssuer {
 public:
  RemoteAccounts(MainThreadQueue& queue, RemoteDocumentStore& store, DeviceSecretFile secretFile)
      : _queue(queue), _store(store), _secretFile(std::move(secretFile)) {}

  // The stored secret, given to the store; false when there is none.
  bool UseStoredSecret();

  void CreateAccount(std::function<void(std::optional<std::string> accountId)> done) override;
  // provider: "facebook", "apple" or "playgames".
  void SignIn(const std::string& provider, const std::string& token,
              std::function<void(std::optional<std::string> accountId)> done);
  void Link(const std::string& provider, const std::string& token, std::function<void(bool linked)> done);

 private:
  // Takes a grant ({"AccountID","Secret"}) on the store's worker thread.
  std::optional<std::string> TakeGrant(const HttpReply& reply);

  MainThreadQueue& _queue;
  RemoteDocumentStore& _store;
  DeviceSecretFile _secretFile;
};

}  // namespace zr
