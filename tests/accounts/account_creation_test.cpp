/*
 * Creates accounts through the account service and compares what ends up in the document store,
 * the preferences and the service itself. The first suite runs against both stores; the second
 * needs the memory store, whose next read or write can be made to fail. Where a test must know the
 * ID in advance, it queues the random draws before it creates the account, because the service
 * spells the ID from them. A creation ends in one of two actions, counted by CallCounter members,
 * and the tests let the world settle before they judge the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "accounts/account_id.h"
#include "platform/log.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::BothStores;
using testing::CallCounter;
using testing::ServiceTest;
using testing::StoreKind;
using testing::StoreKindName;

// Queues the draws that spell `id` (every character one of 0-9, A-Z).
void QueueId(testing::TestRandom& random, const std::string& id) {
  // Digits become 0 to 9 and letters 10 to 35, so "K3Y9Q" queues 20, 3, 34, 9, 26. Comparing with
  // '9' is enough because digits sort below capitals in ASCII.
  for (char c : id) random.Queue(c <= '9' ? c - '0' : 10 + (c - 'A'));
}

class AccountCreationTest : public ServiceTest {
 protected:
  void Create(const std::string& name) {
    accounts.CreateAccount(name, created.Action(), readFailed.Action());
    // Either action ends the wait, so a refusal does not run into the time limit. Counts left from
    // an earlier call would end it at once.
    ASSERT_TRUE(world.RunUntil([&] { return created.calls + readFailed.calls > 0; }));
    world.Settle();
  }

  CallCounter created;
  CallCounter readFailed;
};

TEST_P(AccountCreationTest, NewAccountDocumentHoldsTheStartingRecordUnderItsOwnId) {
  // The microseconds take part in the comparison below, so a store that rounded times to
  // milliseconds would fail here.
  const UtcTime now = UtcTime{date::sys_days{date::year{2024} / 3 / 5}} + 13h + 7min + 123456us;
  world.clock.SetUtcNow(now);
  Create("Ada Lovelace");

  EXPECT_EQ(created.calls, 1);
  EXPECT_EQ(readFailed.calls, 0);
  const std::string id = ReadPref(preferences, PrefKeys::AccountId);
  EXPECT_TRUE(IsAccountID(id)) << "stored account ID \"" << id << "\"";
  EXPECT_EQ(accounts.GetAccountID(), id);

  // The map is compared as a whole: a missing field, an extra one or another type fails the test,
  // not just a wrong value.
  const ValueMap expected{
      {"DisplayName", "Ada Lovelace"},
      {"CreatedTime", now},
      {"LastLoginTime", now},
      {"Auth", ValueMap{{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}}},
      {"AdFree", false},
      {"AccountID", id},
      {"CurrentTheme", 1},
      {"Coins", 0},
      {"UnlockedThemes", ValueArray{1}},
  };
  auto stored = world.Read("AccountInfo", id);
  ASSERT_EQ(stored.status, StoreStatus::Ok);
  EXPECT_EQ(stored.snapshot.Data, expected);

  ASSERT_TRUE(accounts.HasCurrentAccount());
  EXPECT_EQ(ToMap(accounts.CurrentAccountInfo()), expected);
  EXPECT_EQ(accounts.GetDisplayName(), "Ada Lovelace");
  EXPECT_EQ(accounts.GetThemeID(), 1);
  EXPECT_TRUE(accounts.DoesPlayerOwnTheme(1));
  EXPECT_FALSE(accounts.IsAdFree());
  EXPECT_FALSE(accounts.IsFacebookSynced() || accounts.IsAppleSynced() || accounts.IsGoogleSynced());
}

TEST_P(AccountCreationTest, TakenIdsAreNeverWrittenAndFreshOnesAreDrawnUntilOneIsFree) {
  const ValueMap first{{"DisplayName", "First owner"}, {"Coins", 40}};
  const ValueMap second{{"DisplayName", "Second owner"}};
  ASSERT_EQ(world.Write("AccountInfo", "AAAAA", first), StoreStatus::Ok);
  ASSERT_EQ(world.Write("AccountInfo", "0ZZ00", second), StoreStatus::Ok);
  QueueId(device.random, "AAAAA");
  QueueId(device.random, "0ZZ00");
  // A repeated draw must be checked like a new one; the search ends at the fourth ID.
  QueueId(device.random, "AAAAA");  // the same taken ID again
  QueueId(device.random, "K3Y9Q");

  Create("Newcomer");

  ASSERT_EQ(created.calls, 1);
  EXPECT_EQ(accounts.GetAccountID(), "K3Y9Q");
  EXPECT_EQ(world.Read("AccountInfo", "AAAAA").snapshot.Data, first);
  EXPECT_EQ(world.Read("AccountInfo", "0ZZ00").snapshot.Data, second);
  auto claimed = world.Read("AccountInfo", "K3Y9Q");
  ASSERT_EQ(claimed.status, StoreStatus::Ok);
  EXPECT_EQ(claimed.snapshot.Data.at("DisplayName"), Value("Newcomer"));
}

// The store refuses text that is not UTF-8 with the whole account: such a
// name is refused first, with a reason, and nothing points at an account
// that was never stored.
TEST_P(AccountCreationTest, ANameTheStoreWouldRefuseCreatesNothingAndSaysWhy) {
  // In order: a lone Latin-1 byte, a two-byte sequence cut off after its lead byte, a control
  // character, seventeen letters, and no text at all.
  const char* refused[] = {"Caf\xE9", "ZO\xC3", "TAB\tNAME", "ABCDEFGHIJKLMNOPQ", ""};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    LogCapture log;
    created.calls = readFailed.calls = 0;
    Create(name);
    EXPECT_EQ(created.calls, 0);
    EXPECT_EQ(readFailed.calls, 1);
    EXPECT_TRUE(log.Contains("No account created: The name")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), "");
  }
  Create("Zo\xC3\xAB \xC3\x9Cnal \xE2\x9C\x93");  // UTF-8 of any script is a name
  EXPECT_EQ(created.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountCreationTest, BothStores(), StoreKindName);

// Faults injected through the memory store.
class AccountCreationFaultTest : public ::testing::Test {
 protected:
  testing::ServiceWorld world{StoreKind::Memory};
  // Refers into world, so world has to stay declared above it: members are initialized in the
  // order of declaration.
  AccountUtility& accounts = *world.Device().accounts;
  CallCounter created;
  CallCounter readFailed;
};

TEST_F(AccountCreationFaultTest, FailedReadOfACandidateStopsTheSearchAndWritesNothing) {
  QueueId(world.Device().random, "BADID");
  // This hits the read that asks whether BADID is taken. Without an answer the ID may belong to
  // somebody, so writing could replace their account.
  world.Memory()->FailNextReads(1);
  accounts.CreateAccount("Unlucky", created.Action(), readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return readFailed.calls > 0; }));
  world.Settle();

  EXPECT_EQ(created.calls, 0);
  EXPECT_EQ(readFailed.calls, 1);
  EXPECT_EQ(accounts.GetAccountID(), "");
  EXPECT_FALSE(accounts.HasCurrentAccount());
  EXPECT_EQ(world.Memory()->Peek("AccountInfo", "BADID"), nullptr);
}

TEST_F(AccountCreationFaultTest, AFailedFirstWriteIsTriedAgain) {
  QueueId(world.Device().random, "W1R1T");
  world.Memory()->FailNextWrites(1);
  accounts.CreateAccount("Writer", created.Action(), readFailed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return created.calls > 0; }));
  world.Settle();
  // The created action has run although the document is still missing: it does not wait for a
  // successful write.
  EXPECT_EQ(world.Memory()->Peek("AccountInfo", "W1R1T"), nullptr);
  // The second attempt comes after a delay that settling does not cover, so the test lets 1.1
  // seconds of engine time pass.
  world.engine.RunFor(1.1);

  const ValueMap* stored = world.Memory()->Peek("AccountInfo", "W1R1T");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->at("AccountID"), Value("W1R1T"));
  EXPECT_EQ(stored->at("DisplayName"), Value("Writer"));
}

}  // namespace
}  // namespace zr
