// Accounts through the store server: a new account's device secret is kept
// in a private file and signs the store in; a device that lost it gets the
// account back only through a linked provider's sign-in.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/store/remote/remote_accounts.h"
#include "server_harness.h"
#include "test_token_issuer.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

class RemoteAccountsTest : public testing::Test {
 protected:
  RemoteAccountsTest() : _server(Options()) {
    _folder = std::filesystem::temp_directory_path() / ("zr_secret_" + std::to_string(getpid()));
    std::filesystem::create_directories(_folder);
  }
  ~RemoteAccountsTest() override { std::filesystem::remove_all(_folder); }

  ServerOptions Options() {
    ServerOptions options;
    options.conninfo = _database.Conninfo();
    options.issuerKeyPath = issuer.PublicKeyPath();
    return options;
  }

  // A device: its store (no credentials yet) and its accounts client.
  struct Device {
    CacheFile cache;
    std::unique_ptr<RemoteDocumentStore> store;
    std::unique_ptr<RemoteAccounts> accounts;
  };
  std::unique_ptr<Device> NewDevice() {
    auto device = std::make_unique<Device>();
    device->store = OpenTestRemoteStore(queue, _server.Port(), "", device->cache);
    device->accounts = std::make_unique<RemoteAccounts>(queue, *device->store, DeviceSecretFile(SecretPath()));
    return device;
  }
  std::filesystem::path SecretPath() const { return _folder / "device-secret"; }

  template <class Call>
  std::optional<std::string> AccountFrom(Call call) {
    std::optional<std::optional<std::string>> result;
    call([&](std::optional<std::string> id) { result = id; });
    EXPECT_TRUE(WaitFor(queue, [&] { return result.has_value(); }));
    return result.value_or(std::nullopt);
  }
  std::optional<StoreStatus> GetStatus(DocumentStore& store, const std::string& collection, const std::string& id) {
    std::optional<StoreStatus> status;
    store.Get(collection, id, [&](StoreStatus s, const DocumentSnapshot&) { status = s; });
    WaitFor(queue, [&] { return status.has_value(); });
    return status;
  }
  std::string Token(const std::string& subject) { return issuer.Token({"facebook", subject}); }

  void StopServer() {
    _server.Kill(SIGKILL);
    _server.WaitExit(std::chrono::seconds(5));
  }

  TestTokenIssuer issuer;
  MainThreadQueue queue;

 private:
  TestDatabase _database;
  ServerProcess _server;
  std::filesystem::path _folder;
};

TEST_F(RemoteAccountsTest, ANewAccountsSecretIsKeptInAPrivateFileAndSignsTheStoreIn) {
  LogCapture log;
  auto device = NewDevice();
  std::optional<std::string> id = AccountFrom([&](auto done) { device->accounts->CreateAccount(done); });
  ASSERT_TRUE(id.has_value());
  struct stat info {};
  ASSERT_EQ(stat(SecretPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  std::optional<DeviceSecret> kept = DeviceSecretFile(SecretPath()).Read();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->accountId, *id);
  EXPECT_FALSE(std::filesystem::exists(SecretPath().string() + ".new"));

  // The server takes the player's own documents only from its credentials.
  std::optional<StoreStatus> written;
  device->store->Set("AccountInfo", *id, {{"DisplayName", "ZOE"}}, [&](StoreStatus s) { written = s; });
  ASSERT_TRUE(WaitFor(queue, [&] { return written.has_value(); }));
  EXPECT_EQ(GetStatus(*device->store, "AccountInfo", *id), StoreStatus::Ok);
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kept->secret), std::string::npos) << line;

  auto sameDevice = NewDevice();
  EXPECT_TRUE(sameDevice->accounts->UseStoredSecret()) << "the next start signs in with the kept secret";
  EXPECT_EQ(GetStatus(*sameDevice->store, "AccountInfo", *id), StoreStatus::Ok);
}

TEST_F(RemoteAccountsTest, ALostSecretComesBackOnlyThroughALinkedProvidersSignIn) {
  auto first = NewDevice();
  std::optional<std::string> id = AccountFrom([&](auto done) { first->accounts->CreateAccount(done); });
  ASSERT_TRUE(id.has_value());
  first->store->Set("AccountInfo", *id, {{"DisplayName", "ZOE"}});
  std::optional<bool> linked;
  first->accounts->Link("facebook", Token("fb-zoe"), [&](bool ok) { linked = ok; });
  ASSERT_TRUE(WaitFor(queue, [&] { return linked.has_value(); }));
  ASSERT_EQ(linked, true);

  std::filesystem::remove(SecretPath());
  auto lost = NewDevice();
  EXPECT_FALSE(lost->accounts->UseStoredSecret());
  EXPECT_EQ(GetStatus(*lost->store, "AccountInfo", *id), StoreStatus::Failed) << "no secret, no account";
  EXPECT_FALSE(AccountFrom([&](auto done) { lost->accounts->SignIn("facebook", Token("fb-other"), done); }))
      << "a provider ID no account is linked to";
  EXPECT_FALSE(AccountFrom([&](auto done) {
    lost->accounts->SignIn("facebook", TestTokenIssuer().Token({"facebook", "fb-zoe"}), done);
  })) << "a token the server cannot verify";
  EXPECT_EQ(AccountFrom([&](auto done) { lost->accounts->SignIn("facebook", Token("fb-zoe"), done); }), id);
  EXPECT_EQ(GetStatus(*lost->store, "AccountInfo", *id), StoreStatus::Ok);
  EXPECT_EQ(DeviceSecretFile(SecretPath()).Read()->accountId, *id);
}

TEST_F(RemoteAccountsTest, WithoutTheServerNoAccountIsMadeOrSignedIntoAndNothingWaits) {
  auto device = NewDevice();
  StopServer();
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(AccountFrom([&](auto done) { device->accounts->CreateAccount(done); }));
  EXPECT_FALSE(AccountFrom([&](auto done) { device->accounts->SignIn("facebook", Token("fb-zoe"), done); }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(std::filesystem::exists(SecretPath())) << "no secret without an account";
}

}  // namespace
}  // namespace zr::server_test
