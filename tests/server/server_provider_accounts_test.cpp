// Provider logins and links through the store server, with a sign-in
// provider whose tokens a test issuer signs: a device that lost its secret
// gets its account back by the provider's token alone, a link stores the
// verified ID in the account, a token the server cannot verify changes
// nothing, and without the server both fail at once.
#include <signal.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "accounts_server_test.h"
#include "platform/log.h"
#include "platform/store/remote/server_provider_accounts.h"
#include "platform/testing/scripted_identity_provider.h"
#include "server_harness.h"
#include "test_token_issuer.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

const ValueMap kUnlinked = {{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}};

class ServerProviderAccountsTest : public AccountsServerTest {
 protected:
  ServerProviderAccountsTest() : AccountsServerTest("zr_provsrv_") {}

  // A device: its store, its accounts client and the provider accounts over it.
  struct Device {
    CacheFile cache;
    std::unique_ptr<RemoteDocumentStore> store;
    std::unique_ptr<RemoteAccounts> remote;
    std::unique_ptr<ServerProviderAccounts> providers;
  };
  std::unique_ptr<Device> NewDevice() {
    auto device = std::make_unique<Device>();
    device->store = OpenStore(device->cache);
    device->remote = AccountsOf(*device->store);
    device->remote->UseStoredSecret();
    device->providers = std::make_unique<ServerProviderAccounts>(*device->remote);
    return device;
  }
  // A registered device whose account holds a record as the game writes it.
  std::unique_ptr<Device> RegisteredDevice(std::string* id) {
    auto device = NewDevice();
    std::optional<std::optional<std::string>> made;
    device->remote->CreateAccount([&](std::optional<std::string> accountId) { made = accountId; });
    EXPECT_TRUE(WaitFor(queue, [&] { return made.has_value(); }));
    *id = made.value_or(std::nullopt).value_or("");
    EXPECT_EQ(Write(*device->store, *id, {{"DisplayName", "ZOE"}, {"Coins", 10}, {"Auth", kUnlinked}}),
              StoreStatus::Ok);
    return device;
  }

  // The credential the provider hands over once the player signs in.
  ProviderCredential SignInWith(const std::string& userId, const std::string& token) {
    std::optional<SignInResult> result;
    facebook.SignIn({"public_profile"}, [&](SignInResult r) { result = r; });
    facebook.Answer({SignInStatus::SignedIn, {userId, token}});
    EXPECT_TRUE(result && result->SignedIn());
    return result ? result->credential : ProviderCredential{};
  }

  std::pair<ProviderAccountStatus, std::string> Find(Device& device, const ProviderCredential& credential) {
    std::optional<std::pair<ProviderAccountStatus, std::string>> found;
    device.providers->FindAccount(IdentityProviderKind::Facebook, credential,
                                  [&](ProviderAccountStatus status, const std::string& id) {
                                    found = {status, id};
                                  });
    EXPECT_TRUE(WaitFor(queue, [&] { return found.has_value(); }));
    return found.value_or(std::pair{ProviderAccountStatus::Ok, std::string("no answer")});
  }
  std::optional<ProviderAccountStatus> Link(Device& device, const ProviderCredential& credential,
                                            const std::string& id) {
    std::optional<ProviderAccountStatus> linked;
    device.providers->LinkAccount(IdentityProviderKind::Facebook, credential, id,
                                  [&](ProviderAccountStatus status) { linked = status; });
    EXPECT_TRUE(WaitFor(queue, [&] { return linked.has_value(); }));
    return linked;
  }
  std::optional<StoreStatus> Write(RemoteDocumentStore& store, const std::string& id, ValueMap record) {
    std::optional<StoreStatus> written;
    store.Set("AccountInfo", id, std::move(record), [&](StoreStatus s) { written = s; });
    WaitFor(queue, [&] { return written.has_value(); });
    std::optional<std::size_t> left;
    store.SendQueuedNow([&](std::size_t count) { left = count; });
    WaitFor(queue, [&] { return left.has_value(); });
    return written;
  }
  // The account's field as the server's database holds it (one account per test).
  std::string Stored(const std::string& path) {
    PgDirect direct(Conninfo());
    return direct.Scalar("SELECT data #>> '{" + path + "}' FROM documents WHERE collection = 'AccountInfo'");
  }

  ScriptedIdentityProvider facebook{IdentityProviderKind::Facebook, "Facebook"};
};

TEST_F(ServerProviderAccountsTest, ALinkedProviderBringsALostDeviceBackToItsAccount) {
  std::string id;
  auto first = RegisteredDevice(&id);
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(Link(*first, SignInWith("fb-zoe", Token("fb-zoe")), id), ProviderAccountStatus::Ok);
  EXPECT_EQ(Stored("Auth,FacebookID"), "fb-zoe");
  // The account's next write-back carries the link, as the game's record then does.
  ValueMap linked = kUnlinked;
  linked["FacebookID"] = "fb-zoe";
  ASSERT_EQ(Write(*first->store, id, {{"DisplayName", "ZOE"}, {"Coins", 12}, {"Auth", linked}}), StoreStatus::Ok);
  EXPECT_EQ(Stored("Coins"), "12") << "a write-back with the link as stored is taken";

  std::filesystem::remove(SecretPath());
  auto lost = NewDevice();
  EXPECT_EQ(Find(*lost, SignInWith("fb-nobody", Token("fb-nobody"))),
            std::pair(ProviderAccountStatus::NotFound, std::string()));
  EXPECT_EQ(Find(*lost, SignInWith("fb-zoe", Token("fb-zoe"))), std::pair(ProviderAccountStatus::Ok, id));
  EXPECT_EQ(DeviceSecretFile(SecretPath()).Read()->accountId, id) << "the next start signs in by itself";
  ASSERT_EQ(Write(*lost->store, id, {{"DisplayName", "ZOE"}, {"Coins", 20}, {"Auth", linked}}), StoreStatus::Ok);
  EXPECT_EQ(Stored("Coins"), "20") << "the device goes on as the account";
}

struct ForgedCase {
  const char* name;
  std::string token;
};

TEST_F(ServerProviderAccountsTest, ATokenTheServerCannotVerifyNeitherFindsNorLinks) {
  std::string id;
  auto device = RegisteredDevice(&id);
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(Link(*device, SignInWith("fb-zoe", Token("fb-zoe")), id), ProviderAccountStatus::Ok);
  const std::optional<DeviceSecret> secret = DeviceSecretFile(SecretPath()).Read();
  ASSERT_TRUE(secret.has_value());

  const ForgedCase cases[] = {
      {"signed by another key", TestTokenIssuer().Token({"facebook", "fb-mallory"})},
      {"expired", issuer.Token({"facebook", "fb-mallory", std::chrono::seconds(-60)})},
      {"for another provider", issuer.Token({"apple", "fb-mallory"})},
      {"no token, a bare ID", ""},
  };
  for (const ForgedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Link(*device, SignInWith("fb-mallory", c.token), id), ProviderAccountStatus::Refused);
    EXPECT_EQ(Stored("Auth,FacebookID"), "fb-zoe");
    // The claimed ID is a linked account's; without a genuine token it is not found.
    EXPECT_EQ(Find(*device, SignInWith("fb-zoe", c.token)), std::pair(ProviderAccountStatus::Refused, std::string()));
    EXPECT_EQ(DeviceSecretFile(SecretPath()).Read()->secret, secret->secret) << "no secret replaced";
  }
}

TEST_F(ServerProviderAccountsTest, WithoutTheServerLoginAndLinkFailAtOnce) {
  std::string id;
  auto device = RegisteredDevice(&id);
  ASSERT_FALSE(id.empty());
  StopServer();
  LogCapture log;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Find(*device, SignInWith("fb-zoe", Token("fb-zoe"))).first, ProviderAccountStatus::Failed);
  EXPECT_EQ(Link(*device, SignInWith("fb-zoe", Token("fb-zoe")), id), ProviderAccountStatus::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_TRUE(log.Contains("A provider sign-in could not be made through the store server"));
  EXPECT_TRUE(log.Contains("A provider link could not be made through the store server"));
}

}  // namespace
}  // namespace zr::server_test
