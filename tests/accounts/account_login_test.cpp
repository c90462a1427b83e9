/*
 * Signs in to accounts whose documents the tests have written by hand, and checks both the state
 * in memory and what is written back. Signing in through a provider takes two steps: the lookup
 * finds a document by its linked ID and puts the document ID in the preferences, and
 * LoginLocalAccount then loads the record named there, repairs it, stamps the login time and
 * stores it. Both steps report through three actions: success, nothing found, and a read that
 * failed. The tests keep the last two apart, since a failed read says nothing about whether the
 * account exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/log.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::BothStores;
using testing::CallCounter;
using testing::ServiceTest;
using testing::StoreKind;
using testing::StoreKindName;

const UtcTime kCreated = UtcTime{date::sys_days{date::year{2023} / 6 / 1}} + 8h;

// Theme, coins, ad-free flag and unlocked themes all differ from what a new account starts with,
// so a test can tell a loaded record from a default one.
ValueMap StoredAccount(const std::string& id, const std::string& name) {
  return ValueMap{
      {"DisplayName", name},
      {"CreatedTime", kCreated},
      {"LastLoginTime", kCreated},
      {"Auth", ValueMap{{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}}},
      {"AdFree", true},
      {"AccountID", id},
      {"CurrentTheme", 4},
      {"Coins", 1250},
      {"UnlockedThemes", ValueArray{1, 4}},
  };
}

// --- LoginLocalAccount ----------------------------------------------------------

class AccountLoginTest : public ServiceTest {
 protected:
  void Login() {
    accounts.LoginLocalAccount(loggedIn.Action(), failedLogin.Action(), readFailed.Action());
    // Waits for whichever of the three actions comes first. A test that logs in repeatedly has to
    // zero the counter it expects, or the old count ends the wait.
    ASSERT_TRUE(world.RunUntil([&] { return loggedIn.calls + failedLogin.calls + readFailed.calls > 0; }));
    world.Settle();
  }

  CallCounter loggedIn;
  CallCounter failedLogin;
  CallCounter readFailed;
};

TEST_P(AccountLoginTest, LoadsTheStoredRecordStampsTheLoginAndWritesItBack) {
  ASSERT_EQ(world.Write("AccountInfo", "L0G1N", StoredAccount("L0G1N", "Grace")), StoreStatus::Ok);
  ASSERT_EQ(world.Write("FriendsList", "L0G1N", {{"Friends", ValueArray{}}}), StoreStatus::Ok);
  WritePref(preferences, PrefKeys::AccountId, "L0G1N");
  // Thirty days and five minutes after creation, so the login stamp cannot be confused with the
  // stored LastLoginTime, which equals kCreated.
  const UtcTime now = kCreated + 24h * 30 + 5min;
  world.clock.SetUtcNow(now);

  // Capturing starts after the set-up, because the check below expects exactly these two lines and
  // nothing else.
  LogCapture log;
  Login();

  EXPECT_EQ(loggedIn.calls, 1);
  EXPECT_EQ(failedLogin.calls + readFailed.calls, 0);
  EXPECT_THAT(log.Lines(), ElementsAre("Document data for L0G1N document:", "ACCOUNT Grace LOGGED IN!"));
  EXPECT_EQ(accounts.GetCoins(), 1250);
  EXPECT_EQ(accounts.GetThemeID(), 4);
  EXPECT_TRUE(accounts.IsAdFree());
  EXPECT_TRUE(accounts.DoesPlayerOwnTheme(4));
  EXPECT_FALSE(accounts.DoesPlayerOwnTheme(2));

  ValueMap expected = StoredAccount("L0G1N", "Grace");
  // The one field the login may change; the whole document is compared, so losing or altering
  // another field would show.
  expected["LastLoginTime"] = now;
  EXPECT_EQ(world.Read("AccountInfo", "L0G1N").snapshot.Data, expected);
}

TEST_P(AccountLoginTest, RecordsOfOlderVersionsAreRepairedOnLoadAndWrittenBackAtOnce) {
  struct Case {
    const char* what;
    // Takes out of a complete record what an older one lacked, so the cases differ in nothing
    // else.
    std::function<void(ValueMap&)> age;
  };
  const Case cases[] = {
      {"no CurrentTheme", [](ValueMap& doc) { doc.erase("CurrentTheme"); }},
      {"no AccountID", [](ValueMap& doc) { doc.erase("AccountID"); }},
      {"empty AccountID", [](ValueMap& doc) { doc["AccountID"] = ""; }},
      {"neither", [](ValueMap& doc) {
         doc.erase("CurrentTheme");
         doc.erase("AccountID");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValueMap old = StoredAccount("OLD01", "Linus");
    c.age(old);
    ASSERT_EQ(world.Write("AccountInfo", "OLD01", old), StoreStatus::Ok);
    WritePref(preferences, PrefKeys::AccountId, "OLD01");
    loggedIn.calls = 0;
    Login();
    ASSERT_EQ(loggedIn.calls, 1);

    const ValueMap stored = world.Read("AccountInfo", "OLD01").snapshot.Data;
    // A missing theme becomes 1, a stored one is kept: "no CurrentTheme" expects 1, "empty
    // AccountID" expects 4.
    const int expectedTheme = old.contains("CurrentTheme") ? 4 : 1;
    EXPECT_EQ(stored.at("CurrentTheme"), Value(expectedTheme));
    // The ID field is filled from the ID of the document, whether it was missing or empty.
    EXPECT_EQ(stored.at("AccountID"), Value("OLD01"));
    EXPECT_EQ(accounts.GetThemeID(), expectedTheme);
    EXPECT_EQ(accounts.CurrentAccountInfo().AccountID, "OLD01");
  }
}

TEST_P(AccountLoginTest, CoinsStoredAsAWholeDoubleAreTheBalance) {
  ValueMap stored = StoredAccount("D0UBL", "Ada");
  // A number with a fraction type but a whole value must count as coins: 75.0 reads as 75, and 10
  // more are stored as 85.
  stored["Coins"] = 75.0;
  ASSERT_EQ(world.Write("AccountInfo", "D0UBL", stored), StoreStatus::Ok);
  WritePref(preferences, PrefKeys::AccountId, "D0UBL");
  Login();
  EXPECT_EQ(accounts.GetCoins(), 75);
  accounts.GiveCoins(10);
  world.Settle();
  EXPECT_EQ(world.Read("AccountInfo", "D0UBL").snapshot.Data.at("Coins"), Value(85));
}

TEST_P(AccountLoginTest, ABalanceThatCannotBeReadIsNeverWrittenOver) {
  ValueMap stored = StoredAccount("T3XT1", "Ada");
  // Text where a number belongs. The service cannot tell the balance from it, so the stored text
  // has to survive the writes that follow.
  stored["Coins"] = "1,250";
  ASSERT_EQ(world.Write("AccountInfo", "T3XT1", stored), StoreStatus::Ok);
  WritePref(preferences, PrefKeys::AccountId, "T3XT1");
  Login();
  // Reads the store again at each call, so the checks below see the document as it is at that
  // moment.
  auto storedNow = [&] { return world.Read("AccountInfo", "T3XT1").snapshot.Data; };
  EXPECT_EQ(storedNow().at("Coins"), Value("1,250")) << "the login's write-back";

  // Changes elsewhere in the record are stored, the balance stays as it was.
  accounts.SyncApple({"apple-1", "token"}, {});
  world.Settle();
  EXPECT_EQ(storedNow().at("Coins"), Value("1,250"));
  EXPECT_EQ(storedNow().at("Auth"), (Value(ValueMap{{"FacebookID", ""}, {"AppleID", "apple-1"}, {"PlayGamesID", ""}})));
  // Shows that linking Apple was saved in full, so the unsaved progress reported at the end comes
  // from the coins.
  EXPECT_FALSE(device.pendingWrites->HasUnsavedProgress());

  // Coins earned on top of an unread balance cannot be stored without
  // losing it: the write-back is refused and the header says so.
  accounts.GiveCoins(25);
  accounts.SyncGooglePlay({"play-1", "token"}, {});
  world.Settle();
  EXPECT_EQ(storedNow().at("Coins"), Value("1,250"));
  EXPECT_TRUE(device.pendingWrites->HasUnsavedProgress());
}

TEST_P(AccountLoginTest, MissingDocumentFailsTheLoginAndCreatesNothing) {
  WritePref(preferences, PrefKeys::AccountId, "GONE1");
  LogCapture log;
  Login();

  EXPECT_EQ(failedLogin.calls, 1);
  EXPECT_EQ(loggedIn.calls + readFailed.calls, 0);
  EXPECT_TRUE(log.Contains("Document GONE1 does not exist!"));
  EXPECT_FALSE(accounts.HasCurrentAccount());
  // The login must not create the document it failed to find.
  EXPECT_EQ(world.Read("AccountInfo", "GONE1").status, StoreStatus::NotFound);
  // Clearing the stored ID is the login page's decision, not the service's.
  EXPECT_EQ(accounts.GetAccountID(), "GONE1");
}

TEST_P(AccountLoginTest, WithoutAStoredIdTheLoginFailsWithoutReading) {
  Login();
  EXPECT_EQ(failedLogin.calls, 1);
  EXPECT_EQ(loggedIn.calls + readFailed.calls, 0);
}

TEST_P(AccountLoginTest, AStoredIdInAnotherCaseIsTheSameAccountAndIsStoredAgainAsItIs) {
  ASSERT_EQ(world.Write("AccountInfo", "L0G1N", StoredAccount("L0G1N", "Grace")), StoreStatus::Ok);
  // Differs from the real ID by a leading space, lower case and a trailing line break. The login
  // has to trim and upper-case it before it reads, and then store the corrected form.
  WritePref(preferences, PrefKeys::AccountId, " l0g1n\r\n");
  Login();
  EXPECT_EQ(loggedIn.calls, 1);
  EXPECT_EQ(accounts.GetCoins(), 1250);
  EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), "L0G1N");
  EXPECT_EQ(world.Read("AccountInfo", "l0g1n").status, StoreStatus::NotFound) << "nothing under the odd spelling";
}

TEST_P(AccountLoginTest, AStoredTextThatIsNoIdFailsTheLoginWithoutReading) {
  WritePref(preferences, PrefKeys::AccountId, "../AccountInfo/L0G1N");
  Login();
  // Text of the wrong shape ends in the same action as a missing account, not in the one for
  // failed reads.
  EXPECT_EQ(failedLogin.calls, 1);
  EXPECT_EQ(loggedIn.calls + readFailed.calls, 0);
}

// The accounts this device made, for a player whose "ACCOUNT_ID" is gone.
TEST_P(AccountLoginTest, FindLocalAccountsListsTheAccountsThisDeviceCreatedWithTheirNames) {
  const std::string ada = world.SignUp(device, "ADA");
  const std::string bob = world.SignUp(device, "BOB");
  // Another player's account in the store, not made here, is not listed.
  ASSERT_EQ(world.Write("AccountInfo", "OTHER", StoredAccount("OTHER", "Eve")), StoreStatus::Ok);
  std::vector<AccountUtility::LocalAccount> found;
  bool done = false;
  accounts.FindLocalAccounts(
      [&](std::vector<AccountUtility::LocalAccount> accounts) {
        // The list arrives later, through this callback, so it is moved out to a local that
        // outlives the call. The lambda's parameter hides the fixture's member of the same name.
        found = std::move(accounts);
        done = true;
      },
      readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return done; }));
  ASSERT_EQ(found.size(), 2u);
  // Expected in the order of creation; the IDs are drawn at random and give no order of their own.
  EXPECT_EQ(found[0].id, ada);
  EXPECT_EQ(found[0].displayName, "ADA");
  EXPECT_EQ(found[1].id, bob);
  EXPECT_EQ(found[1].displayName, "BOB");
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountLoginTest, BothStores(), StoreKindName);

// --- provider lookups -------------------------------------------------------------

using Lookup = void (AccountUtility::*)(const ProviderCredential&, AccountUtility::Action, AccountUtility::Action,
                                        AccountUtility::Action);
// Ties a provider's name to its field in the document and to the lookup that searches this field,
// so one loop can test them all alike.
struct Provider {
  const char* name;
  const char* field;  // in "Auth"
  Lookup lookup;
};
const Provider kProviders[] = {
    {"Facebook", "FacebookID", &AccountUtility::GetAccountByFacebookID},
    {"Apple", "AppleID", &AccountUtility::GetAccountByAppleID},
    {"Google Play", "PlayGamesID", &AccountUtility::GetAccountByGooglePlayID},
};

// Fills the field of one provider and leaves the other two empty, so a lookup that searched the
// wrong field would find nothing.
ValueMap LinkedAccount(const std::string& id, const std::string& field, const std::string& providerID) {
  ValueMap doc = StoredAccount(id, "Player " + id);
  ValueMap auth{{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}};
  auth[field] = providerID;
  doc["Auth"] = auth;
  return doc;
}

// Derives from the login fixture for its counters. The tests of that suite are not inherited, and
// this one needs its own instantiation below.
class AccountLookupTest : public AccountLoginTest {
 protected:
  // Returns which action ran: "in", "failed" or "read failed".
  std::string Find(const Provider& provider, const std::string& providerID) {
    loggedIn.calls = failedLogin.calls = readFailed.calls = 0;
    (accounts.*provider.lookup)({providerID, "token"}, loggedIn.Action(), failedLogin.Action(), readFailed.Action());
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // this function returns a string.
    EXPECT_TRUE(world.RunUntil([&] { return loggedIn.calls + failedLogin.calls + readFailed.calls > 0; }));
    world.Settle();
    EXPECT_EQ(loggedIn.calls + failedLogin.calls + readFailed.calls, 1) << "exactly one action runs";
    return loggedIn.calls ? "in" : failedLogin.calls ? "failed" : "read failed";
  }
};

TEST_P(AccountLookupTest, ALinkedIdNamesTheFirstMatchingDocumentAndDoesNotLoadIt) {
  for (const Provider& provider : kProviders) {
    SCOPED_TRACE(provider.name);
    // Two accounts carry the same ID; the result comes in document-ID order.
    ASSERT_EQ(world.Write("AccountInfo", "SECND", LinkedAccount("SECND", provider.field, "p-42")), StoreStatus::Ok);
    // Written after SECND on purpose: the expected result FIRST then follows from the order of the
    // IDs, not from the order of writing.
    ASSERT_EQ(world.Write("AccountInfo", "FIRST", LinkedAccount("FIRST", provider.field, "p-42")), StoreStatus::Ok);
    ASSERT_EQ(world.Write("AccountInfo", "OTHER", LinkedAccount("OTHER", provider.field, "p-7")), StoreStatus::Ok);
    // Cleared for each provider, or the ID found for the previous one would satisfy the check
    // below.
    WritePref(preferences, PrefKeys::AccountId, "");

    EXPECT_EQ(Find(provider, "p-42"), "in");
    EXPECT_EQ(accounts.GetAccountID(), "FIRST");
    // The lookup has stored the ID but loaded nothing; that takes a call to LoginLocalAccount.
    EXPECT_FALSE(accounts.HasCurrentAccount());
  }
}

TEST_P(AccountLookupTest, NoMatchOrAnEmptyIdFailsAndKeepsTheStoredId) {
  // Unlinked accounts hold "": an empty ID must not sign in to one of them.
  ASSERT_EQ(world.Write("AccountInfo", "PLAIN", StoredAccount("PLAIN", "Unlinked")), StoreStatus::Ok);
  for (const Provider& provider : kProviders) {
    for (const char* providerID : {"nobody-has-this", ""}) {
      SCOPED_TRACE(std::string(provider.name) + " with \"" + providerID + "\"");
      WritePref(preferences, PrefKeys::AccountId, "KEEP1");
      EXPECT_EQ(Find(provider, providerID), "failed");
      // A failed lookup must leave the stored ID alone, or the player would lose the way back to
      // the account on this device.
      EXPECT_EQ(accounts.GetAccountID(), "KEEP1");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountLookupTest, BothStores(), StoreKindName);

// --- failed reads (memory store fault injection) -------------------------------

class AccountReadFaultTest : public ::testing::Test {
 protected:
  testing::ServiceWorld world{StoreKind::Memory};
  AccountUtility& accounts = *world.Device().accounts;
  MemoryPreferences& preferences = world.Device().preferences;
  CallCounter done;
  CallCounter missing;
  CallCounter readFailed;
};

TEST_F(AccountReadFaultTest, AFailedLoginReadIsNotAMissingAccount) {
  ASSERT_EQ(world.Write("AccountInfo", "THERE", StoredAccount("THERE", "Still here")), StoreStatus::Ok);
  WritePref(preferences, PrefKeys::AccountId, "THERE");
  // Set after the document is written and just before the login, so the failure falls on the
  // login's own read.
  world.Memory()->FailNextReads(1);

  LogCapture log;
  accounts.LoginLocalAccount(done.Action(), missing.Action(), readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return readFailed.calls > 0; }));
  world.Settle();

  EXPECT_EQ(done.calls + missing.calls, 0);
  EXPECT_FALSE(log.Contains("does not exist"));
  EXPECT_EQ(accounts.GetAccountID(), "THERE");
  EXPECT_FALSE(accounts.HasCurrentAccount());
  // The record is unchanged down to LastLoginTime: without a successful read there is nothing to
  // stamp or write back.
  EXPECT_EQ(*world.Memory()->Peek("AccountInfo", "THERE"), StoredAccount("THERE", "Still here"));
}

TEST_F(AccountReadFaultTest, AFailedLookupReadIsNotANoMatch) {
  ASSERT_EQ(world.Write("AccountInfo", "LINKD", LinkedAccount("LINKD", "AppleID", "apple-1")), StoreStatus::Ok);
  WritePref(preferences, PrefKeys::AccountId, "KEEP2");
  world.Memory()->FailNextReads(1);

  accounts.GetAccountByAppleID({"apple-1", "token"}, done.Action(), missing.Action(), readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return readFailed.calls > 0; }));

  // Neither success nor "no match" may run: a caller that took this for a missing account could go
  // on as if the link did not exist.
  EXPECT_EQ(done.calls + missing.calls, 0);
  EXPECT_EQ(accounts.GetAccountID(), "KEEP2");
}

}  // namespace
}  // namespace zr
