// Accounts through the store server: a new account's device secret is kept
// in a private file and signs the store in; a device that lost it gets the
// account back only through a linked provider's sign-in.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "accounts_server_test.h"
#include "platform/log.h"
#include "platform/store/remote/remote_accounts.h"
#include "server_harness.h"
#include "test_token_issuer.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

// Tests of RemoteAccounts against a running server. The devices of one test have separate caches
// and stores but share the secret file at SecretPath(), so a second NewDevice() acts as a restart
// of the same device while that file exists, and as a device that lost its secret once it is
// removed. The helpers turn callbacks into return values by running the queue until the answer
// arrives.
class RemoteAccountsTest : public AccountsServerTest {
 protected:
  RemoteAccountsTest() : AccountsServerTest("zr_secret_") {}

  // A device: its store (no credentials yet) and its accounts client.
  struct Device {
    // The order is the order of use: the store is opened on the cache and the accounts client on
    // the store, so destruction runs the other way and nothing outlives what it uses.
    CacheFile cache;
    std::unique_ptr<RemoteDocumentStore> store;
    std::unique_ptr<RemoteAccounts> accounts;
  };
  std::unique_ptr<Device> NewDevice() {
    auto device = std::make_unique<Device>();
    device->store = OpenStore(device->cache);
    device->accounts = AccountsOf(*device->store);
    return device;
  }

  // `call` starts a request with the callback it is handed. The callback writes to a local here,
  // so the function has to wait for it before returning.
  template <class Call>
  std::optional<std::string> AccountFrom(Call call) {
    // The outer optional says whether an answer came, the inner one whether it held an account.
    // With a single level, "no account" would look like "still waiting".
    std::optional<std::optional<std::string>> result;
    call([&](std::optional<std::string> id) { result = id; });
    EXPECT_TRUE(WaitFor(queue, [&] { return result.has_value(); }));
    return result.value_or(std::nullopt);
  }
  // A sign-in's answer: its status and the account ID.
  std::pair<ProviderAccountStatus, std::string> SignIn(RemoteAccounts& accounts, const std::string& token) {
    std::optional<std::pair<ProviderAccountStatus, std::string>> result;
    accounts.SignIn("facebook", token, [&](ProviderAccountStatus status, const std::string& id) {
      result = {status, id};
    });
    EXPECT_TRUE(WaitFor(queue, [&] { return result.has_value(); }));
    // This text stands in for a missing answer and equals neither an account ID nor the empty ID
    // of a refusal, so a timeout cannot pass as a result.
    return result.value_or(std::pair{ProviderAccountStatus::Ok, std::string("no answer")});
  }
  // Empty if no answer came in time, which compares unequal to every status and so fails the
  // caller's check.
  std::optional<StoreStatus> GetStatus(DocumentStore& store, const std::string& collection, const std::string& id) {
    std::optional<StoreStatus> status;
    store.Get(collection, id, [&](StoreStatus s, const DocumentSnapshot&) { status = s; });
    WaitFor(queue, [&] { return status.has_value(); });
    return status;
  }
};

TEST_F(RemoteAccountsTest, ANewAccountsSecretIsKeptInAPrivateFileAndSignsTheStoreIn) {
  // Capturing starts before the device exists, so the lines logged while the secret is created and
  // saved are searched too.
  LogCapture log;
  auto device = NewDevice();
  std::optional<std::string> id = AccountFrom([&](auto done) { device->accounts->CreateAccount(done); });
  ASSERT_TRUE(id.has_value());
  struct stat info {};
  ASSERT_EQ(stat(SecretPath().c_str(), &info), 0);
  // The mask drops the file type bits from st_mode. What is left must be 0600: read and write for
  // the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  std::optional<DeviceSecret> kept = DeviceSecretFile(SecretPath()).Read();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->accountId, *id);
  // No file with this suffix may be left beside the secret once it is kept.
  EXPECT_FALSE(std::filesystem::exists(SecretPath().string() + ".new"));

  // The server takes the player's own documents only from its credentials.
  std::optional<StoreStatus> written;
  device->store->Set("AccountInfo", *id, {{"DisplayName", "ZOE"}}, [&](StoreStatus s) { written = s; });
  ASSERT_TRUE(WaitFor(queue, [&] { return written.has_value(); }));
  EXPECT_EQ(GetStatus(*device->store, "AccountInfo", *id), StoreStatus::Ok);
  // The secret must not appear in any captured line, including those from the signed-in write and
  // read above.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kept->secret), std::string::npos) << line;

  // A fresh cache and store, so the account can be read here only through the secret file.
  auto sameDevice = NewDevice();
  EXPECT_TRUE(sameDevice->accounts->UseStoredSecret()) << "the next start signs in with the kept secret";
  EXPECT_EQ(GetStatus(*sameDevice->store, "AccountInfo", *id), StoreStatus::Ok);
}

TEST_F(RemoteAccountsTest, ALostSecretComesBackOnlyThroughALinkedProvidersSignIn) {
  auto first = NewDevice();
  std::optional<std::string> id = AccountFrom([&](auto done) { first->accounts->CreateAccount(done); });
  ASSERT_TRUE(id.has_value());
  first->store->Set("AccountInfo", *id, {{"DisplayName", "ZOE"}});
  std::optional<ProviderAccountStatus> linked;
  first->accounts->Link("facebook", Token("fb-zoe"), [&](ProviderAccountStatus status) { linked = status; });
  // The link has to be confirmed before the secret is removed, or the later sign-in could find no
  // linked account.
  ASSERT_TRUE(WaitFor(queue, [&] { return linked.has_value(); }));
  ASSERT_EQ(linked, ProviderAccountStatus::Ok);

  // From here the server still knows the account and its link, but the device has nothing to prove
  // it with.
  std::filesystem::remove(SecretPath());
  auto lost = NewDevice();
  EXPECT_FALSE(lost->accounts->UseStoredSecret());
  EXPECT_EQ(GetStatus(*lost->store, "AccountInfo", *id), StoreStatus::Failed) << "no secret, no account";
  // The attempts that must fail come before the one that succeeds, because a successful sign-in
  // gives this store its credentials. Both failures carry an empty account ID.
  EXPECT_EQ(SignIn(*lost->accounts, Token("fb-other")), std::pair(ProviderAccountStatus::NotFound, std::string()))
      << "a provider ID no account is linked to";
  EXPECT_EQ(SignIn(*lost->accounts, TestTokenIssuer().Token({"facebook", "fb-zoe"})),
            std::pair(ProviderAccountStatus::Refused, std::string()))
      << "a token the server cannot verify";
  EXPECT_EQ(SignIn(*lost->accounts, Token("fb-zoe")), std::pair(ProviderAccountStatus::Ok, *id));
  // The same store that failed above now reads the account, so the sign-in took effect without
  // reopening it.
  EXPECT_EQ(GetStatus(*lost->store, "AccountInfo", *id), StoreStatus::Ok);
  // The sign-in also wrote the secret file again, for the same account.
  EXPECT_EQ(DeviceSecretFile(SecretPath()).Read()->accountId, *id);
}

TEST_F(RemoteAccountsTest, WithoutTheServerNoAccountIsMadeOrSignedIntoAndNothingWaits) {
  auto device = NewDevice();
  // The device is opened while the server still runs, so it is the requests that meet the missing
  // server.
  StopServer();
  auto started = std::chrono::steady_clock::now();
  // AccountFrom fails the test by itself on a timeout, so this passes only when the client
  // answered that there is no account.
  EXPECT_FALSE(AccountFrom([&](auto done) { device->accounts->CreateAccount(done); }));
  EXPECT_EQ(SignIn(*device->accounts, Token("fb-zoe")).first, ProviderAccountStatus::Failed);
  // One bound of two seconds covers both requests together.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(std::filesystem::exists(SecretPath())) << "no secret without an account";
}

}  // namespace
}  // namespace zr::server_test
