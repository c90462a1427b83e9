// The account service with a store that answers provider credentials itself
// (as a shared store's server does): the whole credential, token included,
// reaches it; each of its answers leads to the right action; and the record
// carries a provider ID only once the store has accepted the link.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "platform/provider_accounts.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using testing::CallCounter;
using testing::StoreKind;

// Answers every find and link with the status it is given, and keeps what it was asked.
class AnsweringProviderAccounts : public ProviderAccounts {
 public:
  struct Asked {
    IdentityProviderKind provider;
    std::string userId;
    std::string token;
    std::string accountId;  // the link's account; "" for a find
  };

  void FindAccount(IdentityProviderKind provider, const ProviderCredential& credential, Found done) override {
    asked.push_back({provider, credential.userId, credential.token, ""});
    done(answer, answer == ProviderAccountStatus::Ok ? "S3RVR" : "");
  }
  void LinkAccount(IdentityProviderKind provider, const ProviderCredential& credential, const std::string& accountId,
                   Linked done) override {
    asked.push_back({provider, credential.userId, credential.token, accountId});
    done(answer);
  }

  ProviderAccountStatus answer = ProviderAccountStatus::Ok;
  std::vector<Asked> asked;
};

struct FindCase {
  ProviderAccountStatus answer;
  const char* action;  // which of the lookup's actions runs
};

const FindCase kFindCases[] = {
    {ProviderAccountStatus::Ok, "in"},
    {ProviderAccountStatus::NotFound, "failed"},
    {ProviderAccountStatus::Refused, "failed"},
    {ProviderAccountStatus::Failed, "read failed"},
};

class ProviderAccountsTest : public ::testing::Test {
 protected:
  ProviderAccountsTest() { accounts.UseProviderAccounts(store); }

  testing::ServiceWorld world{StoreKind::Memory};
  AccountUtility& accounts = *world.Device().accounts;
  MemoryPreferences& preferences = world.Device().preferences;
  AnsweringProviderAccounts store;
};

TEST_F(ProviderAccountsTest, AFindSendsTheWholeCredentialAndFollowsTheStoresAnswer) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.action);
    WritePref(preferences, PrefKeys::AccountId, "KEEP1");
    store.answer = c.answer;
    CallCounter in, failed, read;
    accounts.GetAccountByGooglePlayID({"play-1", "signed-token"}, in.Action(), failed.Action(), read.Action());
    const std::string ran = in.calls ? "in" : failed.calls ? "failed" : read.calls ? "read failed" : "none";
    EXPECT_EQ(ran, c.action);
    EXPECT_EQ(in.calls + failed.calls + read.calls, 1);
    EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), c.answer == ProviderAccountStatus::Ok ? "S3RVR" : "KEEP1");
    ASSERT_FALSE(store.asked.empty());
    EXPECT_EQ(store.asked.back().provider, IdentityProviderKind::PlayGames);
    EXPECT_EQ(store.asked.back().userId, "play-1");
    EXPECT_EQ(store.asked.back().token, "signed-token") << "a shared store needs the token to believe the ID";
  }
}

TEST_F(ProviderAccountsTest, ALinkTheStoreDoesNotAcceptLeavesTheRecordAsItWas) {
  const std::string id = world.SignUp(world.Device(), "Linker");
  ASSERT_FALSE(id.empty());
  for (ProviderAccountStatus refusal : {ProviderAccountStatus::Refused, ProviderAccountStatus::Failed}) {
    store.answer = refusal;
    std::vector<ProviderAccountStatus> told;
    accounts.SyncWithFacebook({"fb-1", "signed-token"}, [&](ProviderAccountStatus status) { told.push_back(status); });
    world.Settle();
    EXPECT_EQ(told, std::vector<ProviderAccountStatus>{refusal});
    EXPECT_FALSE(accounts.IsFacebookSynced());
    EXPECT_EQ(world.Read("AccountInfo", id).snapshot.Data.at("Auth").If<ValueMap>()->at("FacebookID"), Value(""));
  }

  store.answer = ProviderAccountStatus::Ok;
  accounts.SyncWithFacebook({"fb-1", "signed-token"}, {});
  world.Settle();
  EXPECT_TRUE(accounts.IsFacebookSynced());
  EXPECT_EQ(world.Read("AccountInfo", id).snapshot.Data.at("Auth").If<ValueMap>()->at("FacebookID"), Value("fb-1"));
  ASSERT_FALSE(store.asked.empty());
  EXPECT_EQ(store.asked.back().accountId, id) << "the link names the player's own account";
  EXPECT_EQ(store.asked.back().token, "signed-token");
}

}  // namespace
}  // namespace zr
