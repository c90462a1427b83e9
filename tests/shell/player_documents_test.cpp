// The player's documents as a whole: sign-up writes all ten in one commit,
// and the next start finds and repairs what an interrupted first start of an
// older version left missing or out of step (leaderboard rows once the
// records are loaded, the friends list once the main menu listens to it).

#include "shell/player_sign_up.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/account_collections.h"
#include "platform/store/field_path.h"
#include "tests/support/records_services.h"

namespace zr {
namespace {

using testing::AddRecordsServices;
using testing::BothStores;
using testing::CallCounter;
using testing::ServiceTest;
using testing::ServiceWorld;
using testing::StoreKind;
using testing::StoreKindName;

// Every document of one player, as collection names.
std::vector<std::string> PlayerCollections() {
  std::vector<std::string> collections{"AccountInfo", "FriendsList", "DailyInfos", "ChallengeInfos"};
  for (std::string_view board : AccountCollections::kLeaderboards) collections.emplace_back(board);
  return collections;
}

class PlayerSignUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddRecordsServices(world, world.Device());
    world.engine.RunFrames(1);
  }

  ServiceWorld world{StoreKind::Memory};
  MemoryDocumentStore& store = *world.Memory();
  CallCounter loads;
};

TEST_F(PlayerSignUpTest, AllTenDocumentsAreOneCommit) {
  store.HoldCompletions(true);
  SignUpNewPlayer("Ada", loads.Action(), {});
  ASSERT_EQ(store.HeldDescriptions().size(), 1u) << "the look for a free ID";
  store.ReleaseAll();
  world.engine.RunFrames(1);
  // What a kill right after the first commit of the sign-up would leave.
  EXPECT_EQ(store.HeldDescriptions(), std::vector<std::string>{"Commit"});
  const std::string id = world.Device().accounts->GetAccountID();
  ASSERT_FALSE(id.empty());
  for (const std::string& collection : PlayerCollections()) {
    EXPECT_NE(store.Peek(collection, id), nullptr) << collection << " is not in the first commit";
  }
  const ValueMap* row = store.Peek("EasyDailyLeaderboard", id);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at("DisplayName"), Value("Ada"));
  store.HoldCompletions(false);
  store.ReleaseAll();
  ASSERT_TRUE(world.RunUntil([&] { return loads.calls == 3; }));
}

TEST_F(PlayerSignUpTest, AFailedCommitStoresNoneAndIsTriedAgainWhileTheStartGoesOn) {
  store.FailNextWrites(1);
  SignUpNewPlayer("Ada", loads.Action(), {});
  ASSERT_TRUE(world.RunUntil([&] { return loads.calls == 3; })) << "the start-up would wait for ever";
  world.Settle();
  const std::string id = world.Device().accounts->GetAccountID();
  ASSERT_FALSE(id.empty());
  for (const std::string& collection : PlayerCollections()) {
    EXPECT_EQ(store.Peek(collection, id), nullptr) << collection << " was stored without the others";
  }
  world.engine.RunFor(1.1);
  for (const std::string& collection : PlayerCollections()) {
    EXPECT_NE(store.Peek(collection, id), nullptr) << collection << " is missing";
  }
}

// A player whose first start was cut short between commits by an older
// version: the account and records are there, the friends list and most
// leaderboard rows are not, and one row is ahead of its record.
class PlayerLoginRepairTest : public ServiceTest {
 protected:
  void SetUp() override {
    AddRecordsServices(world, device);
    world.engine.RunFrames(1);
    AccountInfo account;
    account.DisplayName = "Grace";
    account.AccountID = kId;
    account.CurrentTheme = 3;
    account.UnlockedThemes = {1, 3};
    DailiesInfo dailies;
    dailies.EasyDailyGroup.BestStreak = 4;
    ChallengesInfo challenges;
    challenges.HardChallengeGroup.BestScore = 6;
    ASSERT_EQ(world.Write("AccountInfo", kId, ToMap(account)), StoreStatus::Ok);
    ASSERT_EQ(world.Write("DailyInfos", kId, ToMap(dailies)), StoreStatus::Ok);
    ASSERT_EQ(world.Write("ChallengeInfos", kId, ToMap(challenges)), StoreStatus::Ok);
    ASSERT_EQ(world.Write("MediumDailyLeaderboard", kId, {{"DisplayName", "Grace"}, {"BestStreak", 9}, {"ThemeID", 3}}),
              StoreStatus::Ok);
    WritePref(preferences, PrefKeys::AccountId, kId);
  }

  // The start-up's three loads, as the login page runs them, and the main
  // menu's friends listener.
  void LogIn() {
    CallCounter loaded;
    accounts.LoginLocalAccount(loaded.Action(), {}, {});
    ASSERT_TRUE(world.RunUntil([&] { return loaded.calls == 1; }));
    DailiesUtility::Instance->GrabPlayerDaily(loaded.Action(), {});
    ChallengesUtility::Instance->GrabPlayerChallenges(loaded.Action(), {});
    ASSERT_TRUE(world.RunUntil([&] { return loaded.calls == 3; }));
    device.friends->StartListening();
    // The repairs read first, then write.
    for (int i = 0; i < 3; ++i) world.Settle();
  }

  Value Stored(const std::string& collection, const std::string& path) {
    ServiceWorld::ReadResult read = world.Read(collection, kId);
    if (!read.snapshot.Exists) return Value("missing");
    const Value* value = FindPath(read.snapshot.Data, path);
    return value != nullptr ? *value : Value("no field");
  }

  static constexpr const char* kId = "R3PA1";
};

TEST_P(PlayerLoginRepairTest, MissingDocumentsAreCreatedAndRowsTakeTheRecordsBests) {
  LogIn();
  EXPECT_EQ(Stored("FriendsList", "Friends"), Value(ValueArray{}));
  struct Row {
    const char* collection;
    const char* field;
    int value;
    int theme;
  };
  // Created rows as sign-up makes them: daily rows without a theme icon,
  // challenge rows with the equipped theme; the row ahead keeps its theme.
  const Row rows[] = {
      {"EasyDailyLeaderboard", "BestStreak", 4, 0},         {"MediumDailyLeaderboard", "BestStreak", 0, 3},
      {"HardDailyLeaderboard", "BestStreak", 0, 0},         {"EasyChallengeLeaderboard", "HighestScore", 0, 3},
      {"MediumChallengeLeaderboard", "HighestScore", 0, 3}, {"HardChallengeLeaderboard", "HighestScore", 6, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.collection);
    EXPECT_EQ(Stored(row.collection, row.field), Value(row.value));
    EXPECT_EQ(Stored(row.collection, "DisplayName"), Value("Grace"));
    EXPECT_EQ(Stored(row.collection, "ThemeID"), Value(row.theme));
  }
}

TEST_P(PlayerLoginRepairTest, AWholePlayerIsLeftAsItIs) {
  LogIn();
  const ValueMap before = world.Read("EasyDailyLeaderboard", kId).snapshot.Data;
  ASSERT_EQ(world.Write("FriendsList", kId, {{"Friends", ValueArray{ValueMap{{"AccountID", "FR1ND"}}}}}),
            StoreStatus::Ok);
  LogIn();
  EXPECT_EQ(world.Read("EasyDailyLeaderboard", kId).snapshot.Data, before);
  EXPECT_EQ(Stored("FriendsList", "Friends"), Value(ValueArray{ValueMap{{"AccountID", "FR1ND"}}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, PlayerLoginRepairTest, BothStores(), StoreKindName);

}  // namespace
}  // namespace zr
