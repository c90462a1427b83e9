// The account service on the store server, wired as the program wires it: a
// player links a provider on one device, and another device without the
// secret logs in through the provider's token and goes on as the account.
#include <filesystem>

#include <gtest/gtest.h>

#include "accounts/account_utility.h"
#include "platform/store/remote/server_provider_accounts.h"
#include "server_harness.h"
#include "test_token_issuer.h"
#include "tests/support/service_fixture.h"

namespace zr::server_test {
namespace {

using zr::testing::CallCounter;
using zr::testing::ServiceDevice;

// One server process on its own database serves every device here, and the server is given the
// issuer's public key, so a token from `issuer` verifies while one from another issuer does not.
// Member order matters: `issuer` and `database` come before `server`, whose initializer calls
// Options(), and the lists of caches and clients come before `world`, so they are destroyed after
// it.
class ProviderLoginOverServerTest : public ::testing::Test {
 protected:
  ServerOptions Options() {
    ServerOptions options;
    options.conninfo = database.Conninfo();
    options.issuerKeyPath = issuer.PublicKeyPath();
    return options;
  }
  // The device's accounts through the server, with its own secret file.
  void WireDevice(ServiceDevice& device, const std::string& secretName) {
    // The cast holds because the factory given to `world` makes each store with
    // OpenTestRemoteStore.
    auto& store = static_cast<RemoteDocumentStore&>(*device.store);
    remotes.push_back(std::make_unique<RemoteAccounts>(world.engine.MainThread(), store,
                                                       DeviceSecretFile(folder.Path() / secretName)));
    // A device with no secret file stays signed out here, which is what both devices of the test
    // start as.
    remotes.back()->UseStoredSecret();
    providers.push_back(std::make_unique<ServerProviderAccounts>(*remotes.back()));
    // The services get a raw pointer and a reference, so ownership stays in the two vectors. They
    // hold unique_ptrs, so wiring a second device can grow a vector without moving the first
    // device's clients.
    device.accounts->accountIssuer = remotes.back().get();
    device.accounts->UseProviderAccounts(*providers.back());
  }
  // `path` is a Postgres JSON path with commas between steps: "Auth,FacebookID" becomes
  // '{Auth,FacebookID}' and reads the nested field. There is no filter on the ID, so the test must
  // keep to one account. Numbers come back as text, hence "25".
  std::string Stored(const std::string& path) {
    PgDirect direct(database.Conninfo());
    return direct.Scalar("SELECT data #>> '{" + path + "}' FROM documents WHERE collection = 'AccountInfo'");
  }
  // Runs a provider lookup to its end; which of its actions ran.
  std::string Find(ServiceDevice& device, const ProviderCredential& credential) {
    CallCounter in, failed, readFailed;
    device.accounts->GetAccountByFacebookID(credential, in.Action(), failed.Action(), readFailed.Action());
    EXPECT_TRUE(world.RunUntil([&] { return in.calls + failed.calls + readFailed.calls > 0; }));
    // If the wait runs out, the counters are all 0 and the answer is "none", which matches no
    // expected result.
    return in.calls ? "in" : failed.calls ? "failed" : readFailed.calls ? "read failed" : "none";
  }

  TestTokenIssuer issuer;
  TestDatabase database;
  ServerProcess server{Options()};
  zr::testing::TempFolder folder;
  // Before the world, whose stores and services use them.
  std::vector<std::unique_ptr<CacheFile>> caches;
  std::vector<std::unique_ptr<RemoteAccounts>> remotes;
  std::vector<std::unique_ptr<ServerProviderAccounts>> providers;
  zr::testing::ServiceWorld world{[this](MainThreadQueue& queue) -> std::unique_ptr<DocumentStore> {
    // Each device gets its own cache file, so the second one cannot find the first one's documents
    // on disk.
    caches.push_back(std::make_unique<CacheFile>());
    return OpenTestRemoteStore(queue, server.Port(), "", *caches.back());
  }};
};

TEST_F(ProviderLoginOverServerTest, ALostDeviceLogsInThroughItsLinkedProviderAndGoesOnAsItsAccount) {
  ServiceDevice& first = world.Device();
  WireDevice(first, "first-secret");
  const std::string id = world.SignUp(first, "Zoe");
  ASSERT_FALSE(id.empty());
  const std::string token = issuer.Token({"facebook", "fb-zoe"});
  // A list rather than one value, so a status reported twice before the check would show.
  std::vector<ProviderAccountStatus> told;
  first.accounts->SyncWithFacebook({"fb-zoe", token}, [&](ProviderAccountStatus status) { told.push_back(status); });
  ASSERT_TRUE(world.RunUntil([&] { return !told.empty(); }));
  EXPECT_EQ(told, std::vector<ProviderAccountStatus>{ProviderAccountStatus::Ok});
  EXPECT_TRUE(first.accounts->IsFacebookSynced());
  first.accounts->GiveCoins(25);
  world.Settle();
  EXPECT_EQ(Stored("Auth,FacebookID"), "fb-zoe");
  EXPECT_EQ(Stored("Coins"), "25") << "the write-back after the link is taken";

  ServiceDevice& lost = world.AddDevice();
  WireDevice(lost, "lost-secret");
  // A new issuer signs the same claims with a different key, so the signature is what makes the
  // server refuse.
  EXPECT_EQ(Find(lost, {"fb-zoe", TestTokenIssuer().Token({"facebook", "fb-zoe"})}), "failed") << "a forged token";
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "lost-secret"));
  EXPECT_EQ(Find(lost, {"fb-zoe", token}), "in");
  EXPECT_EQ(lost.accounts->GetAccountID(), id);
  CallCounter loggedIn, failedLogin, readFailed;
  // The lookup gave this device the account's ID and secret; the login then loads the account
  // itself, including the 25 coins.
  lost.accounts->LoginLocalAccount(loggedIn.Action(), failedLogin.Action(), readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return loggedIn.calls + failedLogin.calls + readFailed.calls > 0; }));
  ASSERT_EQ(loggedIn.calls, 1);
  EXPECT_EQ(lost.accounts->GetCoins(), 25);
  lost.accounts->GiveCoins(5);
  world.Settle();
  // 25 loaded + 5 given = 30. A device that had begun from an empty account would have written 5.
  EXPECT_EQ(Stored("Coins"), "30") << "the device goes on as the account";
}

}  // namespace
}  // namespace zr::server_test
