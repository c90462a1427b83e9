#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/remote_accounts.h"
#include "server_harness.h"
#include "test_token_issuer.h"

namespace zr::server_test {

// A live store server on a fresh database that trusts the test token
// issuer, and a private folder for the devices' secret file: what the tests
// of accounts through the server share.
class AccountsServerTest : public testing::Test {
 protected:
  explicit AccountsServerTest(const char* folderName) : _server(Options()) {
    _folder = std::filesystem::temp_directory_path() / (folderName + std::to_string(getpid()));
    std::filesystem::create_directories(_folder);
  }
  ~AccountsServerTest() override { std::filesystem::remove_all(_folder); }

  // A device's store (no credentials yet) on `cache`, and its accounts client.
  std::unique_ptr<RemoteDocumentStore> OpenStore(CacheFile& cache) {
    return OpenTestRemoteStore(queue, _server.Port(), "", cache);
  }
  std::unique_ptr<RemoteAccounts> AccountsOf(RemoteDocumentStore& store) {
    return std::make_unique<RemoteAccounts>(queue, store, DeviceSecretFile(SecretPath()));
  }
  std::filesystem::path SecretPath() const { return _folder / "device-secret"; }
  std::string Token(const std::string& subject) { return issuer.Token({"facebook", subject}); }
  std::string Conninfo() const { return _database.Conninfo(); }

  void StopServer() {
    _server.Kill(SIGKILL);
    _server.WaitExit(std::chrono::seconds(5));
  }

  TestTokenIssuer issuer;
  MainThreadQueue queue;

 private:
  ServerOptions Options() {
    ServerOptions options;
    options.conninfo = _database.Conninfo();
    options.issuerKeyPath = issuer.PublicKeyPath();
    return options;
  }

  TestDatabase _database;
  ServerProcess _server;
  std::filesystem::path _folder;
};

}  // namespace zr::server_test
