/*
 * Checks what DailiesUtility stores for a player and what it works out from it: the three groups
 * of a daily record, streaks, the leaderboard row and the statistics. Entries go in through
 * AddDailyEntry, and the tests then compare the "DailyInfos" document under the player's id with
 * the groups in memory or with expected values. Writes and loads finish later than the call that
 * starts them, so tests run the world until an action has been called, or let it settle, before
 * they rely on the result. The storage and streak tests run on both store kinds; statistics and
 * fault tests use the memory store.
 */
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "records/dailies_utility.h"
#include "tests/records/records_test_helpers.h"

namespace zr::testing {
namespace {

// CorrectByTries starts as an empty array, not as a row of zeros.
ValueMap EmptyTally() {
  return {{"Entries", Value(0)}, {"Correct", Value(0)}, {"CorrectByTries", Value(ValueArray{})}};
}

// Spelled out key by key instead of going through ToMap, so a renamed key or a changed default in
// the stored form makes the comparison fail.
ValueMap EmptyDailyGroup() {
  return {{"CurrentStreak", Value(0)}, {"BestStreak", Value(0)}, {"TotalCorrect", Value(0)},
          {"DailyEntries", Value(ValueArray{})}, {"EarlierEntries", Value(EmptyTally())}};
}

class DailiesStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Declared first because the references below bind into it.
  RecordsWorld records{GetParam()};
  ServiceWorld& world = records.world;
  DailiesUtility& dailies = *records.services.dailies;
};

TEST_P(DailiesStoreTest, CreateDailyWritesThreeEmptyGroupsThenCallsTheAction) {
  CallCounter created;
  dailies.CreateDaily(created.Action());
  // Even on the memory store the action must not run inside the call itself.
  EXPECT_EQ(created.calls, 0) << "the action waits for the write";
  ASSERT_TRUE(world.RunUntil([&] { return created.calls == 1; }));

  const ServiceWorld::ReadResult stored = world.Read("DailyInfos", records.id);
  ASSERT_TRUE(stored.snapshot.Exists);
  const ValueMap expected{{"EasyDailyGroup", Value(EmptyDailyGroup())},
                          {"MediumDailyGroup", Value(EmptyDailyGroup())},
                          {"HardDailyGroup", Value(EmptyDailyGroup())}};
  // Compares the whole document, so an extra field fails the test as well as a missing one.
  EXPECT_EQ(stored.snapshot.Data, expected);
  // Letting the remaining work finish shows that the action is called once and not again later.
  world.Settle();
  EXPECT_EQ(created.calls, 1);
}

TEST_P(DailiesStoreTest, AnEntryThatCannotBeReadIsKeptByTheWriteBacksAfterIt) {
  DailiesInfo earlier;
  earlier.EasyDailyGroup.DailyEntries.push_back(
      {"CRANE", 3, true, world.clock.LocalMidnight(date::year{2023} / 12 / 24)});
  ValueMap stored = ToMap(earlier);
  // These references point into `stored`, so the changes below alter the document that is about to
  // be written.
  ValueMap& easy = *stored.at("EasyDailyGroup").If<ValueMap>();
  ValueArray& entries = *easy.at("DailyEntries").If<ValueArray>();
  // Tries holds text, and Correct and DayPlayed are absent, so this map cannot be turned into a
  // full entry.
  const Value damaged(ValueMap{{"Word", "SLATE"}, {"Tries", "four"}});
  entries.push_back(damaged);
  easy["BestStreak"] = 2.0;  // as other writers store numbers
  ASSERT_EQ(world.Write("DailyInfos", records.id, stored), StoreStatus::Ok);
  CallCounter grabbed;
  dailies.GrabPlayerDaily(grabbed.Action(), {});
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));
  // The damaged entry still takes a place in the list in memory, which keeps the positions in line
  // with the stored array.
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->DailyEntries.size(), 2u) << "read with 0 tries";
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->BestStreak, 2);

  dailies.AddDailyEntry("TRACE", 2, true, Difficulty::Easy);
  world.Settle();
  // Read as raw values, because converting to DailiesInfo would hide whether the damaged map
  // survived.
  const ValueMap written = world.Read("DailyInfos", records.id).snapshot.Data;
  const ValueArray& kept = *written.at("EasyDailyGroup").If<ValueMap>()->at("DailyEntries").If<ValueArray>();
  ASSERT_EQ(kept.size(), 3u);
  // Equality with the original map means Tries is still the text "four": neither the 0 it was read
  // as nor default fields have been written over it.
  EXPECT_EQ(kept[1], damaged) << "the entry the game could not read is still there";
  EXPECT_EQ(kept[2].If<ValueMap>()->at("Word"), Value("TRACE"));
}

TEST_P(DailiesStoreTest, EveryEntryIsWrittenBackWholeAndTotalCorrectIsCarriedThrough) {
  DailiesInfo earlier;
  // 7 deliberately disagrees with the single entry below, so a total recounted from the list would
  // show up as a difference.
  earlier.MediumDailyGroup.TotalCorrect = 7;
  earlier.MediumDailyGroup.DailyEntries.push_back({"CRANE", 3, true, world.clock.LocalMidnight(date::year{2023} / 12 / 24)});
  earlier.MediumDailyGroup.CurrentStreak = 1;
  earlier.MediumDailyGroup.BestStreak = 4;
  ASSERT_EQ(world.Write("DailyInfos", records.id, ToMap(earlier)), StoreStatus::Ok);
  CallCounter grabbed;
  dailies.GrabPlayerDaily(grabbed.Action(), {});
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));

  // A loss takes the current streak from 1 to 0 and leaves the best at 4.
  dailies.AddDailyEntry("SLATE", 4, false, Difficulty::Medium);
  const DailiesInfo stored = Stored<DailiesInfo>(world, "DailyInfos", records.id);
  const DailyGroup& medium = stored.MediumDailyGroup;
  ASSERT_EQ(medium.DailyEntries.size(), 2u);
  EXPECT_EQ(medium.DailyEntries[0], earlier.MediumDailyGroup.DailyEntries[0]);
  EXPECT_EQ(medium.DailyEntries[1].Word, "SLATE");
  EXPECT_EQ(medium.DailyEntries[1].Tries, 4);
  EXPECT_FALSE(medium.DailyEntries[1].Correct);
  EXPECT_EQ(medium.TotalCorrect, 7) << "no operation changes TotalCorrect";
  EXPECT_EQ(medium.CurrentStreak, 0);
  EXPECT_EQ(medium.BestStreak, 4);
  EXPECT_EQ(medium, *dailies.GetDailyGroupByDifficulty(Difficulty::Medium)) << "the stored record is the one in memory";
  EXPECT_EQ(stored.EasyDailyGroup, DailyGroup{});
  EXPECT_EQ(stored.HardDailyGroup, DailyGroup{});
}

INSTANTIATE_TEST_SUITE_P(Stores, DailiesStoreTest, BothStores(), StoreKindName);

// Results played at Hard, one after another; `sent` is what the Hard daily
// leaderboard row got at each step (0: nothing).
struct StreakCase {
  const char* name;
  // One element for each round, in playing order; `sent` must have the same length.
  std::vector<bool> won;
  std::int32_t currentStreak;
  std::int32_t bestStreak;
  std::vector<std::int64_t> sent;
};

// Combine pairs each store kind with each sequence, so a case here runs once per store.
class DailyStreakTest : public ::testing::TestWithParam<std::tuple<StoreKind, StreakCase>> {};

TEST_P(DailyStreakTest, StreaksAndLeaderboardUpdates) {
  const auto& [kind, c] = GetParam();
  RecordsWorld records(kind);
  DailiesUtility& dailies = *records.services.dailies;
  RowWatch row(records.world, "HardDailyLeaderboard", records.id, "BestStreak");
  dailies.CreateDaily({});

  std::vector<std::int64_t> sent;
  for (bool won : c.won) {
    // Cleared before each round so that Sent() reports this round alone; without it an earlier
    // best could be taken for a new one.
    row.Reset();
    // No new date is set between rounds, yet the size check below expects an entry for each: a
    // further round on the same day is appended, not refused or replaced.
    dailies.AddDailyEntry("PLANET", 3, won, Difficulty::Hard);
    sent.push_back(row.Sent());
  }

  const DailiesInfo stored = Stored<DailiesInfo>(records.world, "DailyInfos", records.id);
  EXPECT_EQ(stored.HardDailyGroup.CurrentStreak, c.currentStreak) << c.name;
  EXPECT_EQ(stored.HardDailyGroup.BestStreak, c.bestStreak) << c.name;
  EXPECT_EQ(stored.HardDailyGroup.DailyEntries.size(), c.won.size()) << c.name;
  // Stays 0 even after wins, since adding an entry does not touch this field.
  EXPECT_EQ(stored.HardDailyGroup.TotalCorrect, 0) << c.name;
  EXPECT_EQ(sent, c.sent) << c.name << ": the leaderboard gets a best streak only when it rises";
  EXPECT_EQ(stored.EasyDailyGroup, DailyGroup{}) << c.name << ": other groups are untouched";
  EXPECT_EQ(stored.MediumDailyGroup, DailyGroup{}) << c.name;
  EXPECT_EQ(stored.HardDailyGroup, *dailies.GetDailyGroupByDifficulty(Difficulty::Hard)) << c.name;
}

// WonWonLostWon runs the current streak through 1, 2, 0, 1 and the best through 1, 2, 2, 2, so
// only the first two rounds send anything. PassingTheOldBest runs through 1, 0, 1, 2: the third
// round merely equals the best and sends nothing, the fourth raises it and sends 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DailyStreakTest,
    ::testing::Combine(BothStores(),
                       ::testing::Values(StreakCase{"FirstWin", {true}, 1, 1, {1}},
                                         StreakCase{"WonWonLostWon", {true, true, false, true}, 1, 2, {1, 2, 0, 0}},
                                         StreakCase{"LevelWithTheBestSendsNothing", {true, false, true}, 1, 1, {1, 0, 0}},
                                         StreakCase{"ALossKeepsTheBest", {true, true, true, false}, 0, 3, {1, 2, 3, 0}},
                                         StreakCase{"PassingTheOldBest", {true, false, true, true}, 2, 2, {1, 0, 0, 2}},
                                         StreakCase{"OnlyLosses", {false, false}, 0, 0, {0, 0}})),
    [](const auto& info) {
      // StoreKindName expects the parameter info of a plain StoreKind, so one is rebuilt from the
      // first tuple element; the case name follows after an underscore.
      return StoreKindName({std::get<0>(info.param), info.index}) + "_" + std::get<1>(info.param).name;
    });

// Finished dailies at Medium, as (won, tries); the statistics are read at `read`.
struct Played {
  bool won;
  std::int32_t tries;
};

struct StatisticsCase {
  const char* name;
  std::vector<Played> played;
  // May differ from Medium, where the rounds are played, to read a group that received none of
  // them.
  Difficulty read;
  // Braced in the order plays, winperc, streak, max, tries, correctAmount: the scaled bars come
  // before the raw counts.
  DailyStatistics expected;
};

class DailyStatisticsTest : public ::testing::TestWithParam<StatisticsCase> {};

// Prints correctAmount before tries, the reverse of the order in the case tables, which matters
// when comparing a failure message with its case.
std::string Describe(const DailyStatistics& s) {
  std::string text = "plays " + s.plays + ", winperc " + s.winperc + ", streak " + s.streak + ", max " + s.max +
                     ", correctAmount [";
  for (std::int32_t count : s.correctAmount) text += std::to_string(count) + " ";
  text += "], tries [";
  for (float bar : s.tries) text += std::to_string(bar) + " ";
  return text + "]";
}

TEST_P(DailyStatisticsTest, GroupInfo) {
  const StatisticsCase& c = GetParam();
  RecordsWorld records(StoreKind::Memory);
  DailiesUtility& dailies = *records.services.dailies;
  dailies.CreateDaily({});
  for (const Played& round : c.played) dailies.AddDailyEntry("WORDS", round.tries, round.won, Difficulty::Medium);

  const DailyStatistics got = dailies.GetDailyGroupInfo(c.read);
  EXPECT_EQ(got, c.expected) << c.name << "\n expected " << Describe(c.expected) << "\n      got " << Describe(got);
}

constexpr Difficulty kNoGroup = static_cast<Difficulty>(3);

// Bars are the win counts divided by the largest one: counts 1, 2, 1 give 0.5, 1, 0.5. Losses fill
// no bucket, and without wins both lists are expected as {}. The percentage rounds up, so 1 of 3
// gives 34 and 2 of 3 gives 67, but 3 of 5 must stay 60 and not slip to 61 through a
// floating-point remainder. Wins with 0 or 7 tries count towards plays, percentage and streak, yet
// land in no bucket.
INSTANTIATE_TEST_SUITE_P(
    Groups, DailyStatisticsTest,
    ::testing::Values(
        StatisticsCase{"NoEntries", {}, Difficulty::Medium, {"0", "0", "0", "0", {}, {}}},
        StatisticsCase{"WinsIn2334AndALoss",
                       {{true, 2}, {true, 3}, {true, 3}, {true, 4}, {false, 6}},
                       Difficulty::Medium,
                       {"5", "80", "0", "4", {0, 0.5f, 1, 0.5f, 0, 0}, {0, 1, 2, 1, 0, 0}}},
        StatisticsCase{"OneWinInThreeRoundsUpTo34",
                       {{false, 6}, {false, 6}, {true, 1}},
                       Difficulty::Medium,
                       {"3", "34", "1", "1", {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}},
        StatisticsCase{"TwoWinsInThreeGive67",
                       {{true, 2}, {false, 6}, {true, 2}},
                       Difficulty::Medium,
                       {"3", "67", "1", "1", {0, 1, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}}},
        StatisticsCase{"ThreeWinsInFiveAreExactly60",
                       {{true, 1}, {true, 1}, {true, 1}, {false, 6}, {false, 6}},
                       Difficulty::Medium,
                       {"5", "60", "0", "3", {1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}}},
        StatisticsCase{"AllWins",
                       {{true, 6}, {true, 6}},
                       Difficulty::Medium,
                       {"2", "100", "2", "2", {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}}},
        StatisticsCase{"OnlyLossesHaveEmptyBars", {{false, 6}, {false, 6}}, Difficulty::Medium, {"2", "0", "0", "0", {}, {}}},
        StatisticsCase{"TriesOutsideOneToSixFallInNoBucket",
                       {{true, 0}, {true, 7}, {true, 3}},
                       Difficulty::Medium,
                       {"3", "100", "3", "3", {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}}},
        StatisticsCase{"AnotherDifficultyValueReadsAsAnEmptyGroup",
                       {{true, 2}},
                       kNoGroup,
                       {"0", "0", "0", "0", {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fault injection exists on the memory backend only.
class DailiesFaultTest : public ::testing::Test {
 protected:
  RecordsWorld records{StoreKind::Memory};
  ServiceWorld& world = records.world;
  // The dereference depends on the world having been built with StoreKind::Memory above.
  MemoryDocumentStore& memory = *world.Memory();
  DailiesUtility& dailies = *records.services.dailies;
};

TEST_F(DailiesFaultTest, AnEntryForNoGroupStillWritesTheWholeRecordBack) {
  dailies.CreateDaily({});
  dailies.AddDailyEntry("CRANE", 6, false, Difficulty::Easy);
  // The first write has to land before the next line replaces the document; arriving later, it
  // would bring CRANE back by itself and prove nothing.
  world.Settle();
  ASSERT_EQ(world.Write("DailyInfos", records.id, ToMap(DailiesInfo{})), StoreStatus::Ok);

  // A write-back for a value that names no group still sends the whole record.
  dailies.AddDailyEntry("IGNORED", 1, true, kNoGroup);
  const DailiesInfo stored = Stored<DailiesInfo>(world, "DailyInfos", records.id);
  // CRANE can only have come back from memory, as the stored record had been emptied. A size of 1
  // also shows that the IGNORED entry was not added here.
  ASSERT_EQ(stored.EasyDailyGroup.DailyEntries.size(), 1u);
  EXPECT_EQ(stored.EasyDailyGroup.DailyEntries[0].Word, "CRANE");
  EXPECT_FALSE(stored.EasyDailyGroup.DailyEntries[0].Correct);
  EXPECT_EQ(stored.MediumDailyGroup, DailyGroup{});
  EXPECT_EQ(stored.HardDailyGroup, DailyGroup{});
}

// The action signals that the write has finished, not that it succeeded: it runs once although no
// document exists afterwards.
TEST_F(DailiesFaultTest, CreateDailyCallsItsActionAfterAFailedWriteToo) {
  memory.FailNextWrites(1);
  CallCounter created;
  dailies.CreateDaily(created.Action());
  world.Settle();
  EXPECT_EQ(created.calls, 1);
  EXPECT_EQ(memory.Peek("DailyInfos", records.id), nullptr);
}

}  // namespace
}  // namespace zr::testing
