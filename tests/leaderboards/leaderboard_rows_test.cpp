/*
 * Checks the rows that the daily and challenge leaderboards keep in the document store, and the
 * top-twenty query that reads them back. The parameterised tests run on the store kinds that
 * BothStores yields. The fixture registers one player, a test drives the board or record services,
 * lets the world settle and then reads the rows straight from the store. The ranking check writes
 * its own rows and looks at what a recording screen was handed. The last test uses the memory
 * store alone, because it needs that store's controls to fail a read and to hold an answer back.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/leaderboards/leaderboard_test_helpers.h"

namespace zr::testing {
namespace {

// Queues the draws that spell `id` (every character one of 0-9, A-Z).
void QueueId(TestRandom& random, const std::string& id) {
  // In ASCII the digits sort before the capitals, so one comparison tells them apart: '7' queues
  // 7, 'A' queues 10 and 'Z' queues 35.
  for (char c : id) random.Queue(c <= '9' ? c - '0' : 10 + (c - 'A'));
}

class LeaderboardRowsTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // A registered player "Ann", as the account creation leaves it.
  void Register() {
    // The draws must be queued before CreateAccount, so that the new player gets records.id, the
    // key under which Row looks.
    QueueId(records.device.random, records.id);
    CallCounter created;
    records.device.accounts->CreateAccount("Ann", created.Action(), {});
    ASSERT_TRUE(world.RunUntil([&] { return created.calls == 1; }));
    records.services.dailyBoard->SetupEntries();
    records.services.challengeBoard->SetupEntries();
    world.Settle();
  }

  ValueMap Row(const char* collection) { return world.Read(collection, records.id).snapshot.Data; }

  // Must stay declared before world, which refers into it: members are initialised in the order of
  // their declaration.
  RecordsWorld records{GetParam()};
  ServiceWorld& world = records.world;
};

TEST_P(LeaderboardRowsTest, RegistrationWritesSixRows) {
  Register();
  // Whole maps are compared, so an extra or missing field fails too. The boards start with
  // different themes, 0 for daily and 1 for challenge.
  const ValueMap daily{{"DisplayName", Value("Ann")}, {"BestStreak", Value(0)}, {"ThemeID", Value(0)}};
  const ValueMap challenge{{"DisplayName", Value("Ann")}, {"HighestScore", Value(0)}, {"ThemeID", Value(1)}};
  for (const char* collection : Board<DailyLeaderboardEntry>::kCollections) EXPECT_EQ(Row(collection), daily) << collection;
  for (const char* collection : Board<ChallengeLeaderboardEntry>::kCollections) {
    EXPECT_EQ(Row(collection), challenge) << collection;
  }
}

TEST_P(LeaderboardRowsTest, ANewBestChangesOnlyTheValueOfThatDifficultysRow) {
  Register();
  // Streak 1 and theme 5 differ from what registration wrote. An update that rewrote the whole row
  // with default values would lose the 5.
  world.Write("HardDailyLeaderboard", records.id,
              {{"DisplayName", Value("Ann")}, {"BestStreak", Value(1)}, {"ThemeID", Value(5)}});
  records.services.dailyBoard->UpdatePlayerDailyEntryByDifficulty(3, Difficulty::Hard);
  records.services.challengeBoard->UpdatePlayerChallengeLeaderboardEntry(4, Difficulty::Easy);
  // The value 3 lies one past the three difficulties, so this call must change no row: an 8 in any
  // daily row fails the checks below.
  records.services.dailyBoard->UpdatePlayerDailyEntryByDifficulty(8, static_cast<Difficulty>(3));
  world.Settle();

  const ValueMap untouchedDaily{{"DisplayName", Value("Ann")}, {"BestStreak", Value(0)}, {"ThemeID", Value(0)}};
  const ValueMap untouchedChallenge{{"DisplayName", Value("Ann")}, {"HighestScore", Value(0)}, {"ThemeID", Value(1)}};
  EXPECT_EQ(Row("HardDailyLeaderboard"),
            (ValueMap{{"DisplayName", Value("Ann")}, {"BestStreak", Value(3)}, {"ThemeID", Value(5)}}));
  EXPECT_EQ(Row("EasyDailyLeaderboard"), untouchedDaily);
  EXPECT_EQ(Row("MediumDailyLeaderboard"), untouchedDaily);
  EXPECT_EQ(Row("EasyChallengeLeaderboard"),
            (ValueMap{{"DisplayName", Value("Ann")}, {"HighestScore", Value(4)}, {"ThemeID", Value(1)}}));
  EXPECT_EQ(Row("MediumChallengeLeaderboard"), untouchedChallenge);
  EXPECT_EQ(Row("HardChallengeLeaderboard"), untouchedChallenge);
}

TEST_P(LeaderboardRowsTest, ARecordedBestReachesTheRow) {
  Register();
  // From here the test talks to the record services and not to the boards. It passes only if
  // adding an entry also carries the new best to the row of the same difficulty.
  records.services.dailies->CreateDaily({});
  records.services.challenges->CreateChallenge({});
  records.services.dailies->AddDailyEntry("PLANET", 4, true, Difficulty::Hard);
  records.services.challenges->AddCurrentEntryToDifficulty("CRANE", 2, Difficulty::Medium);
  records.services.challenges->AddCurrentEntryToDifficulty("SLATE", 3, Difficulty::Medium);
  world.Settle();
  EXPECT_EQ(*world.Read("HardDailyLeaderboard", records.id).snapshot.FieldValue("BestStreak"), Value(1));
  EXPECT_EQ(*world.Read("MediumChallengeLeaderboard", records.id).snapshot.FieldValue("HighestScore"), Value(2));
}

// 22 rows of the Medium board; the twentieth place falls among the zeros.
const std::vector<StoredRow> kMediumRows{
    {"P01", 5}, {"P02", 9}, {"P03", 5}, {"P04", 1}, {"P05", 7}, {"P06", 5}, {"P07", 3}, {"P08", 9},
    {"P09", 0}, {"P10", 2}, {"P11", 5}, {"P12", 4}, {"P13", 6}, {"P14", 8}, {"P15", 1}, {"P16", 2},
    {"P17", 3}, {"P18", 0}, {"P19", 4}, {"P20", 6}, {"P21", 1}, {"P22", 0}};
// Nineteen rows have a value above zero, so P09, P18 and P22 compete for the last place and P09
// takes it by ID. Ties higher up follow the same rule: P02 comes before P08, both with 9.
const std::vector<std::string> kTop20{"P02", "P08", "P14", "P05", "P13", "P20", "P01", "P03", "P06", "P11",
                                      "P12", "P19", "P07", "P17", "P10", "P16", "P04", "P15", "P21", "P09"};

template <class Entry>
void CheckTop20(StoreKind kind) {
  RecordsWorld records(kind);
  WriteRows<Entry>(records.world, Difficulty::Medium, kMediumRows);
  // This 50 beats every Medium value, so it would lead the list if the query mixed difficulties.
  WriteRows<Entry>(records.world, Difficulty::Easy, {{"AAAAA", 50}});
  ScreenLog<Entry> log;
  Board<Entry>::Service(records.services).GetTop20(Difficulty::Medium, MakeHandle(AddScreen(records.world, log)));
  ASSERT_TRUE(records.world.RunUntil([&] { return !log.loads.empty(); }));

  std::vector<std::string> names;
  // WriteRows stores "Player " before the ID; dropping those seven characters turns "Player P02"
  // into "P02".
  for (const Entry& row : log.loads[0].rows) names.push_back(row.DisplayName.substr(7));
  EXPECT_EQ(names, kTop20) << Board<Entry>::kName << ": highest first, equal values in ID order";
  EXPECT_EQ(log.loads[0].diff, Difficulty::Medium);
  // The EXPECT on the names does not end the function, so an empty list has to stop here before
  // rows[0] is read.
  ASSERT_FALSE(log.loads[0].rows.empty());
  EXPECT_EQ(Board<Entry>::Value(log.loads[0].rows[0]), 9);
  EXPECT_EQ(log.loads[0].rows[0].ThemeID, 2);
}

TEST_P(LeaderboardRowsTest, Top20) {
  CheckTop20<DailyLeaderboardEntry>(GetParam());
  CheckTop20<ChallengeLeaderboardEntry>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardRowsTest, BothStores(), StoreKindName);

TEST(LeaderboardTop20FaultTest, AFailedQueryOrAGoneScreenGetsNothing) {
  RecordsWorld records(StoreKind::Memory);
  MemoryDocumentStore& memory = *records.world.Memory();
  WriteRows<DailyLeaderboardEntry>(records.world, Difficulty::Easy, {{"AAAAA", 3}});
  ScreenLog<DailyLeaderboardEntry> log;
  RecordingScreen<DailyLeaderboardEntry>& screen = AddScreen(records.world, log);
  const Handle<DailyLeaderboardScreen> handle = MakeHandle(screen);
  DailyLeaderboardUtility& board = *records.services.dailyBoard;

  // Only one read fails, so the second query is not silenced by this fault.
  memory.FailNextReads(1);
  board.GetTop20(Difficulty::Easy, handle);
  records.world.Settle();
  EXPECT_TRUE(log.loads.empty()) << "a failed query delivers nothing";

  // A destroyed object lives on to the end of its frame, so the answer is
  // held until that frame is over; only then does the handle read as empty.
  memory.HoldCompletions(true);
  board.GetTop20(Difficulty::Easy, handle);
  memory.HoldCompletions(false);
  Destroy(screen.gameObject());
  records.world.engine.RunFrames(1);
  // Confirms the premise before the answer is let go: with a handle that still resolved, the test
  // would not cover a screen that is gone.
  ASSERT_EQ(handle.Get(), nullptr);
  memory.ReleaseAll();
  records.world.Settle();
  EXPECT_TRUE(log.loads.empty()) << "the screen was gone before the answer";
}

}  // namespace
}  // namespace zr::testing
