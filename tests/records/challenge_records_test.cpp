/*
 * Plays challenge runs through ChallengesUtility and checks what reaches the stored ChallengeInfos
 * record and the leaderboard row. A run grows by one entry per solved word and ends with
 * FinishChallenge, which records its length as the score; the best score follows the longest run,
 * including one still under way. Each test creates the challenge record first, then applies its
 * steps and compares the stored groups with the expected ones. Tests of storage run on both kinds
 * of store, while those of the computed statistics use the memory store alone.
 */
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "records/challenges_utility.h"
#include "tests/records/records_test_helpers.h"

namespace zr::testing {
namespace {

// A Difficulty made by a cast, which the tests below expect to match none of the three groups.
constexpr Difficulty kNoGroup = static_cast<Difficulty>(3);

class ChallengesStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Must stay the first member: the two references below are bound into it, and members are
  // initialized in declaration order.
  RecordsWorld records{GetParam()};
  ServiceWorld& world = records.world;
  ChallengesUtility& challenges = *records.services.challenges;
};

TEST_P(ChallengesStoreTest, CreateChallengeWritesThreeEmptyGroupsThenCallsTheAction) {
  CallCounter created;
  challenges.CreateChallenge(created.Action());
  // Checked before the world runs again, so an action called directly from CreateChallenge would
  // be caught here.
  EXPECT_EQ(created.calls, 0) << "the action waits for the write";
  ASSERT_TRUE(world.RunUntil([&] { return created.calls == 1; }));

  const ValueMap noTally{{"Entries", Value(0)}, {"Correct", Value(0)}, {"CorrectByTries", Value(ValueArray{})}};
  const ValueMap empty{{"BestScore", Value(0)},
                       {"FinishedRuns", Value(ValueArray{})},
                       {"CurrentEntries", Value(ValueArray{})},
                       {"EarlierRuns", Value(0)},
                       {"EarlierCurrentEntries", Value(noTally)}};
  const ValueMap expected{{"EasyChallengeGroup", Value(empty)},
                          {"MediumChallengeGroup", Value(empty)},
                          {"HardChallengeGroup", Value(empty)}};
  // The raw map is compared as a whole, so a renamed, missing or additional field fails the test,
  // as does a number stored as another kind.
  EXPECT_EQ(world.Read("ChallengeInfos", records.id).snapshot.Data, expected);
}

TEST_P(ChallengesStoreTest, ARunUnderWaySurvivesARestartAndGoesOn) {
  challenges.CreateChallenge({});
  challenges.AddCurrentEntryToDifficulty("CRANE", 2, Difficulty::Hard);
  challenges.AddCurrentEntryToDifficulty("SLATE", 5, Difficulty::Hard);
  // Lets the pending writes finish before the device is destroyed, since the restarted service has
  // only the stored record to go by.
  world.Settle();

  // The next start of the app: a fresh service loads the stored record.
  Destroy(*records.device.object);
  world.engine.RunFrames(1);
  ServiceDevice& restarted = world.AddDevice();
  // The new device takes over the old account id before its services are added, so they look for
  // the same record.
  WritePref(restarted.preferences, PrefKeys::AccountId, records.id);
  RecordsServices services = AddRecordsServices(world, restarted);
  world.engine.RunFrames(1);
  RowWatch row(world, "HardChallengeLeaderboard", records.id, "HighestScore");
  row.Reset();
  CallCounter grabbed;
  services.challenges->GrabPlayerChallenges(grabbed.Action(), {});
  // The stored run has to be loaded before the next word is added, or the entry would not join the
  // two earlier ones.
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));

  // The run goes from two entries to three, so the best score rises from 2 to 3 and that value is
  // sent. The number of tries plays no part in the score.
  services.challenges->AddCurrentEntryToDifficulty("PLANET", 1, Difficulty::Hard);
  const ChallengeGroup stored = Stored<ChallengesInfo>(world, "ChallengeInfos", records.id).HardChallengeGroup;
  const std::vector<ChallengeEntry> expected{{"CRANE", 2}, {"SLATE", 5}, {"PLANET", 1}};
  EXPECT_EQ(stored.CurrentEntries, expected);
  EXPECT_EQ(stored.BestScore, 3);
  EXPECT_EQ(row.Sent(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, ChallengesStoreTest, BothStores(), StoreKindName);

// One step of a run at Medium: a solved word (its tries) or a miss (0).
struct RunCase {
  const char* name;
  std::vector<std::int32_t> steps;
  std::vector<std::int32_t> finishedRuns;
  // Length of the run still open after the last step; 0 when the steps end with a miss.
  std::size_t currentEntries;
  std::int32_t bestScore;
  std::vector<std::int64_t> sent;  // what the Medium row got at each step (0: nothing)
};

// Solved words in the tables take at least one try, so 0 is free to mark a miss.
constexpr std::int32_t kMiss = 0;

class ChallengeRunTest : public ::testing::TestWithParam<std::tuple<StoreKind, RunCase>> {};

TEST_P(ChallengeRunTest, RunsScoresAndLeaderboardUpdates) {
  const auto& [kind, c] = GetParam();
  RecordsWorld records(kind);
  ChallengesUtility& challenges = *records.services.challenges;
  RowWatch row(records.world, "MediumChallengeLeaderboard", records.id, "HighestScore");
  challenges.CreateChallenge({});

  std::vector<std::int64_t> sent;
  for (std::int32_t step : c.steps) {
    // Cleared before each step, so that Sent() below tells what this step alone sent and a step
    // without an update counts as 0.
    row.Reset();
    if (step == kMiss) {
      challenges.FinishChallenge(Difficulty::Medium);
    } else {
      challenges.AddCurrentEntryToDifficulty("WORDS", step, Difficulty::Medium);
    }
    sent.push_back(row.Sent());
  }

  const ChallengesInfo stored = Stored<ChallengesInfo>(records.world, "ChallengeInfos", records.id);
  const ChallengeGroup& medium = stored.MediumChallengeGroup;
  EXPECT_EQ(medium.FinishedRuns, c.finishedRuns) << c.name;
  EXPECT_EQ(medium.CurrentEntries.size(), c.currentEntries) << c.name;
  EXPECT_EQ(medium.BestScore, c.bestScore) << c.name;
  EXPECT_EQ(sent, c.sent) << c.name << ": the leaderboard gets a best score only when it rises";
  // Every step was played at Medium, so the other two groups must still equal a default one.
  EXPECT_EQ(stored.EasyChallengeGroup, ChallengeGroup{}) << c.name;
  EXPECT_EQ(stored.HardChallengeGroup, ChallengeGroup{}) << c.name;
  // The service's own copy must agree with the stored record, not just each with the expected
  // numbers.
  EXPECT_EQ(medium, *challenges.GetChallengeGroupByDiff(Difficulty::Medium)) << c.name;
}

// In the last case the first run reaches 3 and sends 1, 2, 3. The miss stores that 3, and the
// second run sends nothing at lengths 1 to 3 because it only ties the best; its fourth word makes
// 4, which is sent although the run is still open.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ChallengeRunTest,
    ::testing::Combine(
        BothStores(),
        ::testing::Values(
            RunCase{"ThreeSolvedThenAMiss", {1, 4, 4, kMiss}, {3}, 0, 3, {1, 2, 3, 0}},
            RunCase{"AShorterRunSendsNothing", {1, 4, 4, kMiss, 2, 2, kMiss}, {3, 2}, 0, 3, {1, 2, 3, 0, 0, 0, 0}},
            RunCase{"AMissOnTheFirstWordScoresZero", {3, 3, 3, kMiss, kMiss}, {3, 0}, 0, 3, {1, 2, 3, 0, 0}},
            RunCase{"ARunUnderWayAlreadyHoldsTheBest", {1, 1, 1, kMiss, 2, 2, 2, 2}, {3}, 4, 4, {1, 2, 3, 0, 0, 0, 0, 4}})),
    [](const auto& info) {
      // StoreKindName expects the parameter info of a plain StoreKind test, so one is built from
      // the first half of the pair.
      return StoreKindName({std::get<0>(info.param), info.index}) + "_" + std::get<1>(info.param).name;
    });

std::string Describe(const ChallengeStatistics& s) {
  std::string text = "finishedRuns " + std::to_string(s.finishedRuns) + ", current " + s.current + ", best " +
                     s.best + ", correctAmount [";
  for (std::int32_t count : s.correctAmount) text += std::to_string(count) + " ";
  text += "], tries [";
  for (float bar : s.tries) text += std::to_string(bar) + " ";
  return text + "]";
}

struct ChallengeStatisticsCase {
  const char* name;
  std::vector<std::int32_t> steps;  // at Medium, as in RunCase
  // The group whose statistics are asked for, which may differ from Medium, where the steps are
  // played.
  Difficulty read;
  ChallengeStatistics expected;
};

class ChallengeStatisticsTest : public ::testing::TestWithParam<ChallengeStatisticsCase> {};

TEST_P(ChallengeStatisticsTest, GroupInfo) {
  const ChallengeStatisticsCase& c = GetParam();
  RecordsWorld records(StoreKind::Memory);
  ChallengesUtility& challenges = *records.services.challenges;
  challenges.CreateChallenge({});
  for (std::int32_t step : c.steps) {
    if (step == kMiss) {
      challenges.FinishChallenge(Difficulty::Medium);
    } else {
      challenges.AddCurrentEntryToDifficulty("WORDS", step, Difficulty::Medium);
    }
  }
  const ChallengeStatistics got = challenges.GetChallengeGroupInfo(c.read);
  EXPECT_EQ(got, c.expected) << c.name << "\n expected " << Describe(c.expected) << "\n      got " << Describe(got);
}

// The first list holds the bars and the second the counts, with slot n - 1 for words solved in n
// tries. Tries of 1, 4, 4 give counts {1, 0, 0, 2, 0, 0}, and dividing by the largest count, 2,
// gives bars {0.5, 0, 0, 1, 0, 0}. Only the open run is counted: after 2, 2, miss, 6 just the 6
// shows, and right after a miss both lists are empty.
INSTANTIATE_TEST_SUITE_P(
    Groups, ChallengeStatisticsTest,
    ::testing::Values(
        ChallengeStatisticsCase{"NothingPlayed", {}, Difficulty::Medium, {0, "0", "0", {}, {}}},
        ChallengeStatisticsCase{"ARunSolvedIn144",
                                {1, 4, 4},
                                Difficulty::Medium,
                                {0, "3", "3", {0.5f, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}}},
        // What the popup of a missed word sees: the run is not finished yet.
        ChallengeStatisticsCase{"BeforeTheMissIsRecorded",
                                {2, 2, kMiss, 6},
                                Difficulty::Medium,
                                {1, "1", "2", {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}}},
        ChallengeStatisticsCase{"FinishedRunsKeepOnlyTheirScores",
                                {2, 2, kMiss, 3, kMiss},
                                Difficulty::Medium,
                                {2, "0", "2", {}, {}}},
        ChallengeStatisticsCase{"AnotherDifficultyValueReadsAsAnEmptyGroup", {2}, kNoGroup, {0, "0", "0", {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChallengeNoGroupTest, AValueThatNamesNoGroupChangesNothingButIsWrittenBack) {
  RecordsWorld records(StoreKind::Memory);
  ChallengesUtility& challenges = *records.services.challenges;
  challenges.CreateChallenge({});
  challenges.FinishChallenge(Difficulty::Easy);  // a miss with no run under way: scores 0
  // The write of the Easy score must land first, or it could arrive after the overwrite below and
  // hide what the test looks for.
  records.world.Settle();
  // Overwrites the stored record behind the service's back. The service still holds the Easy score
  // of 0 in memory, so finding it in the store again proves that the calls with kNoGroup wrote the
  // whole record back.
  ASSERT_EQ(records.world.Write("ChallengeInfos", records.id, ToMap(ChallengesInfo{})), StoreStatus::Ok);
  challenges.AddCurrentEntryToDifficulty("IGNORED", 2, kNoGroup);
  challenges.FinishChallenge(kNoGroup);
  const ChallengesInfo stored = Stored<ChallengesInfo>(records.world, "ChallengeInfos", records.id);
  EXPECT_EQ(stored.EasyChallengeGroup.FinishedRuns, std::vector<std::int32_t>{0}) << "sent by a later write-back";
  EXPECT_TRUE(stored.EasyChallengeGroup.CurrentEntries.empty());
  EXPECT_EQ(stored.MediumChallengeGroup, ChallengeGroup{});
  EXPECT_EQ(stored.HardChallengeGroup, ChallengeGroup{});
}

}  // namespace
}  // namespace zr::testing
