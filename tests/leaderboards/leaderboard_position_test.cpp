/*
 * Checks the rank the service reports for the player among the stored rows of one board. The
 * position request names no screen: the rank goes to the one last handed to GetTop20, so that call
 * has to come first. The table of ranks runs on both kinds of board and on the stores BothStores
 * supplies. The fault tests use the memory store to fail or delay single reads, and to swap or
 * destroy the screen while a rank is on its way.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/leaderboards/leaderboard_test_helpers.h"

namespace zr::testing {
namespace {

// Sorts after AAAAA and BBBBB and before ZZZZZ, so a tied rival can be placed on either side of
// the player.
constexpr const char* kPlayer = "MMMMM";

// Rows of the Medium board, the player's local best there, and the rank the
// screen is told. Equal values rank in document-ID order.
struct PositionCase {
  const char* name;
  std::vector<StoredRow> rows;
  // Compared with the stored row: a row below this value counts as out of date and gives -1.
  std::int32_t localBest;
  // Counts from 1; -1 means there is no usable row for the player.
  int expected;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardPositionTest : public ::testing::TestWithParam<std::tuple<StoreKind, BoardKind, PositionCase>> {
 protected:
  template <class Entry>
  void Check() {
    const PositionCase& c = std::get<2>(GetParam());
    // Built here and not as a fixture member, because the kind of store is part of the test
    // parameter.
    RecordsWorld records(std::get<0>(GetParam()), kPlayer);
    WriteRows<Entry>(records.world, Difficulty::Medium, c.rows);
    // Rows of the other boards, far ahead, must not count.
    WriteRows<Entry>(records.world, Difficulty::Easy, {{"AAAAB", 50}, {kPlayer, 0}});
    WriteRows<Entry>(records.world, Difficulty::Hard, {{"AAAAB", 50}, {kPlayer, 0}});
    Board<Entry>::SetLocalBest(records, Difficulty::Medium, c.localBest);
    ScreenLog<Entry> log;
    RecordingScreen<Entry>& screen = AddScreen(records.world, log);
    auto& service = Board<Entry>::Service(records.services);

    // Makes the screen known to the service; the next call reports to it.
    service.GetTop20(Difficulty::Medium, MakeHandle(screen));
    service.GetGlobalLeaderboardPosition(Difficulty::Medium);
    ASSERT_TRUE(records.world.RunUntil([&] { return !log.positions.empty(); })) << c.name;
    // Runs on after the first report, so that a second one would be caught by the count below.
    records.world.Settle();

    ASSERT_EQ(log.positions.size(), 1u) << c.name;
    EXPECT_EQ(log.positions[0].position, c.expected) << c.name;
    EXPECT_EQ(log.positions[0].diff, Difficulty::Medium) << c.name;
  }
};

TEST_P(LeaderboardPositionTest, RankAmongTheStoredRows) {
  if (std::get<1>(GetParam()) == BoardKind::Daily) {
    Check<DailyLeaderboardEntry>();
  } else {
    Check<ChallengeLeaderboardEntry>();
  }
}

// A rank is one more than the rows ahead, where a tie goes to the smaller ID. With 9, 7, 7, 4 the
// player is third behind BBBBB's 7 but second before ZZZZZ's. With a row of 8 and a local best of
// 7 the expected rank is 2, since only the 9 is ahead; ranking by 7 would put BBBBB ahead as well.
INSTANTIATE_TEST_SUITE_P(
    Ranks, LeaderboardPositionTest,
    ::testing::Combine(
        BothStores(), ::testing::Values(BoardKind::Daily, BoardKind::Challenge),
        ::testing::Values(
            PositionCase{"SevenAmong9774BehindTheOtherSeven",
                         {{"AAAAA", 9}, {"BBBBB", 7}, {kPlayer, 7}, {"ZZZZZ", 4}}, 7, 3},
            PositionCase{"SevenAmong9774AheadOfTheOtherSeven",
                         {{"AAAAA", 9}, {kPlayer, 7}, {"ZZZZZ", 7}, {"BBBBB", 4}}, 7, 2},
            PositionCase{"First", {{kPlayer, 9}, {"AAAAA", 7}}, 9, 1},
            PositionCase{"EveryoneAtZero", {{"AAAAA", 0}, {kPlayer, 0}, {"ZZZZZ", 0}}, 0, 2},
            PositionCase{"RowBehindTheLocalBest", {{"AAAAA", 9}, {kPlayer, 4}, {"ZZZZZ", 7}}, 7, -1},
            PositionCase{"NoRow", {{"AAAAA", 9}, {"ZZZZZ", 0}}, 0, -1},
            PositionCase{"RowAheadOfTheLocalBestRanksByTheRow",
                         {{"AAAAA", 9}, {kPlayer, 8}, {"BBBBB", 7}, {"ZZZZZ", 7}}, 7, 2})),
    [](const auto& info) {
      // Store, board and case together keep the generated names unique, which GoogleTest requires.
      return StoreKindName({std::get<0>(info.param), info.index}) + "_" + BoardName(std::get<1>(info.param)) + "_" +
             std::get<2>(info.param).name;
    });

// Failures need the memory backend's fault injection.
class LeaderboardPositionFaultTest : public ::testing::Test {
 protected:
  // The local best equals the stored 7, so the row counts as current and an undisturbed request
  // would report rank 2. That makes an empty log in the tests below meaningful.
  LeaderboardPositionFaultTest() {
    WriteRows<DailyLeaderboardEntry>(records.world, Difficulty::Hard, {{"AAAAA", 9}, {kPlayer, 7}});
    Board<DailyLeaderboardEntry>::SetLocalBest(records, Difficulty::Hard, 7);
    // Registers the fixture's screen, then lets its list arrive before a test arms a failure;
    // otherwise the failure could hit this read.
    records.services.dailyBoard->GetTop20(Difficulty::Hard, MakeHandle(screen));
    records.world.Settle();
    log.loads.clear();
  }

  // The members depend on one another in this order: the store, the screen and the board all come
  // out of records, and the screen also needs the log.
  RecordsWorld records{StoreKind::Memory, kPlayer};
  MemoryDocumentStore& memory = *records.world.Memory();
  ScreenLog<DailyLeaderboardEntry> log;
  RecordingScreen<DailyLeaderboardEntry>& screen = AddScreen(records.world, log);
  DailyLeaderboardUtility& board = *records.services.dailyBoard;
};

TEST_F(LeaderboardPositionFaultTest, AFailedReadOfTheOwnRowTellsTheScreenNothing) {
  // The player's own row is the first read of a position request, so this is the one that fails.
  memory.FailNextReads(1);
  board.GetGlobalLeaderboardPosition(Difficulty::Hard);
  records.world.Settle();
  // A rank takes two reads in turn, the own row and then the count. The second settle gives a late
  // report its chance to appear.
  records.world.Settle();
  EXPECT_TRUE(log.positions.empty()) << "a failed read is not a missing row (-1)";
}

TEST_F(LeaderboardPositionFaultTest, AFailedCountTellsTheScreenNothing) {
  // Holding the own-row read lets the failure be armed after that read has gone out, so it is left
  // for the count.
  memory.HoldCompletions(true);
  board.GetGlobalLeaderboardPosition(Difficulty::Hard);
  memory.HoldCompletions(false);
  memory.FailNextReads(1);  // the count, asked once the own row has been read
  memory.ReleaseAll();
  // Lets the released row be handled, which is when the count is asked for and meets the failure.
  records.world.engine.RunFrames(1);
  records.world.Settle();
  EXPECT_TRUE(log.positions.empty());
}

TEST_F(LeaderboardPositionFaultTest, ARankGoesToTheScreenRememberedWhenItArrives) {
  ScreenLog<DailyLeaderboardEntry> laterLog;
  RecordingScreen<DailyLeaderboardEntry>& later = AddScreen(records.world, laterLog);
  memory.HoldCompletions(true);
  board.GetGlobalLeaderboardPosition(Difficulty::Hard);
  // Replaces the remembered screen while the rank is still held.
  board.GetTop20(Difficulty::Hard, MakeHandle(later));
  memory.HoldCompletions(false);
  memory.ReleaseAll();
  ASSERT_TRUE(records.world.RunUntil([&] { return !laterLog.positions.empty(); }));
  // The 9 is ahead of the player's 7, hence second place.
  EXPECT_EQ(laterLog.positions[0].position, 2);
  EXPECT_TRUE(log.positions.empty());
}

TEST_F(LeaderboardPositionFaultTest, ARankForADestroyedScreenIsDropped) {
  board.GetGlobalLeaderboardPosition(Difficulty::Hard);
  // The request is already under way and the screen goes before the rank arrives. The log belongs
  // to the fixture and stays readable.
  Destroy(screen.gameObject());
  records.world.Settle();
  records.world.Settle();
  EXPECT_TRUE(log.positions.empty());
}

}  // namespace
}  // namespace zr::testing
