/*
 * Checks that the dailies and challenges services keep working when a player's stored document is
 * already almost as large as the store accepts. A search finds the longest history that still
 * encodes, that history is stripped to its older fields and written straight to the store, and the
 * service then loads it. The tests add new results, read back what was stored, and compare the
 * statistics before and after a reload. The clock must be set before a history is built, because
 * entries are dated back from the clock's day.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/value_json.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "tests/records/records_test_helpers.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// The largest n for which `document(n)` still fits the store's limit, so
// that one entry more would not.
std::int32_t LargestThatFits(const std::function<ValueMap(std::int32_t)>& document) {
  // Doubling finds an n that does not encode, then halving closes the gap, with the answer kept
  // between `fits` and `tooBig`. With a true limit of 5, the probes 1, 2 and 4 fit and 8 does not,
  // then 6 fails and 5 fits, so 5 is returned. This needs documents that grow with n. document(0)
  // is not tried; 0 comes back if even one entry is too much.
  std::int32_t fits = 0;
  std::int32_t tooBig = 1;
  while (EncodeDocumentJson(document(tooBig))) fits = tooBig, tooBig *= 2;
  while (tooBig - fits > 1) {
    // With a gap of at least 2 the middle lies strictly between the bounds, so one of them moves
    // on each pass and the loop ends.
    const std::int32_t middle = fits + (tooBig - fits) / 2;
    (EncodeDocumentJson(document(middle)) ? fits : tooBig) = middle;
  }
  return fits;
}

// A document that will not encode counts as 0 bytes, so it fails the tests' checks for being near
// the limit.
std::size_t EncodedSize(const ValueMap& document) { return EncodeDocumentJson(document).value_or("").size(); }

// A long-time player's dailies at Hard, as a document written before history
// was bounded (only the fields of that time): `days` dailies, one a day up to
// yesterday, every seventh lost, the others won in 1 to 6 guesses in turn.
struct DailyHistory {
  DailiesInfo info;
  std::int32_t wins = 0;
  std::array<std::int32_t, 6> byTries{};

  DailyHistory(const Clock& clock, std::int32_t days) {
    DailyGroup& hard = info.HardDailyGroup;
    const UtcTime today = clock.LocalMidnight(clock.LocalDate());
    // Day 0 is the oldest and the last one falls on yesterday, which leaves today free for the
    // test. Day 6 is the first loss, and day 7 is won in 1 + 7 % 6 = 2 guesses.
    for (std::int32_t day = 0; day < days; ++day) {
      const bool won = day % 7 != 6;
      const std::int32_t tries = won ? 1 + day % 6 : 6;
      hard.DailyEntries.push_back(DailyEntry{"PLANET", tries, won, today - std::chrono::hours(24) * (days - day)});
      if (!won) {
        hard.CurrentStreak = 0;
        continue;
      }
      ++wins;
      ++byTries[static_cast<std::size_t>(tries - 1)];
      // The increment happens before the comparison, so the best streak takes in the win just
      // added. With a loss every seventh day it stops at 6.
      hard.BestStreak = std::max(hard.BestStreak, ++hard.CurrentStreak);
    }
    // One Easy entry lets the test check that another group survives the rewrites. front() needs
    // at least one day, and the search starts its probes at 1.
    info.EasyDailyGroup.DailyEntries = {hard.DailyEntries.front()};
  }

  ValueMap OldDocument() const {
    ValueMap document = ToMap(info);
    for (auto& [name, group] : document) {
      // A copy is trimmed and put back as a new value. Each top-level value has to be a map, since
      // the pointer from If is dereferenced directly.
      ValueMap fields = *group.If<ValueMap>();
      std::erase_if(fields, [](const auto& field) {
        return field.first != "CurrentStreak" && field.first != "BestStreak" && field.first != "TotalCorrect" &&
               field.first != "DailyEntries";
      });
      group = Value(std::move(fields));
    }
    return document;
  }
};

class RecordsAtTheLimitTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // A fixed evening keeps dates and sizes the same from run to run, and steps of 24h from 18:00
  // land on the following date.
  RecordsAtTheLimitTest() { clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 6 / 10}} + 18h); }

  template <class Grab>
  void Load(Grab grab) {
    CallCounter grabbed;
    grab(grabbed.Action());
    ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));
  }

  // Declared first because the references below are bound to parts of it.
  RecordsWorld records{GetParam()};
  ServiceWorld& world = records.world;
  FakeClock& clock = world.clock;
  DailiesUtility& dailies = *records.services.dailies;
  ChallengesUtility& challenges = *records.services.challenges;
};

TEST_P(RecordsAtTheLimitTest, ANearlyFullDailiesDocumentTakesEveryNextDailyAndKeepsItsStatistics) {
  const std::int32_t days = LargestThatFits([&](std::int32_t n) { return DailyHistory(clock, n).OldDocument(); });
  const DailyHistory history(clock, days);
  const ValueMap old = history.OldDocument();
  // One more day would not fit, so the free space is smaller than what a day adds.
  ASSERT_GT(EncodedSize(old), kMaxDocumentBytes - 200) << "the document is at the limit";
  ASSERT_EQ(world.Write("DailyInfos", records.id, old), StoreStatus::Ok);
  Load([&](auto done) { dailies.GrabPlayerDaily(done, {}); });

  // Today's daily, then a week more, each won in 3.
  DailyStatistics expected{
      .plays = std::to_string(days + 8),
      .winperc = std::to_string((100 * (history.wins + 8) + days + 8 - 1) / (days + 8)),
      .streak = std::to_string(history.info.HardDailyGroup.CurrentStreak + 8),
      .max = std::to_string(
          std::max(history.info.HardDailyGroup.BestStreak, history.info.HardDailyGroup.CurrentStreak + 8)),
  };
  // winperc above is rounded up by adding the divisor less one: 13 days with 12 wins become 20
  // wins in 21, and (2000 + 20) / 21 gives 96 where plain division gives 95.
  expected.correctAmount = history.byTries;
  // Index 2 holds the wins in 3 guesses.
  expected.correctAmount[2] += 8;
  for (int day = 0; day < 8; ++day) {
    if (day > 0) clock.Advance(24h);
    dailies.AddDailyEntry("PLANET", 3, true, Difficulty::Hard);
    // Stored lets pending writes land before it reads, so a refused write shows up as a record
    // that still ends on an earlier day.
    const DailiesInfo stored = Stored<DailiesInfo>(world, "DailyInfos", records.id);
    ASSERT_FALSE(stored.HardDailyGroup.DailyEntries.empty());
    EXPECT_EQ(date::format("%F", stored.HardDailyGroup.DailyEntries.back().DayPlayed),
              date::format("%F", clock.LocalMidnight(clock.LocalDate())))
        << "day " << day << ": the write-back was refused";
  }
  const DailyStatistics inMemory = dailies.GetDailyGroupInfo(Difficulty::Hard);
  EXPECT_EQ(inMemory.plays, expected.plays);
  EXPECT_EQ(inMemory.winperc, expected.winperc);
  EXPECT_EQ(inMemory.streak, expected.streak);
  EXPECT_EQ(inMemory.max, expected.max);
  EXPECT_EQ(inMemory.correctAmount, expected.correctAmount);

  // Loading again works the numbers out from the stored document, which shows that shortening the
  // history lost no daily from the totals.
  Load([&](auto done) { dailies.GrabPlayerDaily(done, {}); });
  EXPECT_EQ(dailies.GetDailyGroupInfo(Difficulty::Hard), inMemory) << "the stored record gives the same statistics";
  EXPECT_TRUE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Hard));
  EXPECT_EQ(dailies.GetDailyGroupInfo(Difficulty::Easy).plays, "1");
  EXPECT_LT(EncodedSize(world.Read("DailyInfos", records.id).snapshot.Data), kMaxDocumentBytes / 2)
      << "the stored history is bounded";
}

// A long-time player's challenges at Medium, in the fields of a document
// written before history was bounded: `runs` finished runs of 0 to 9 words
// and a run under way of runs / 10 solved words.
ChallengesInfo ChallengeHistory(std::int32_t runs) {
  ChallengesInfo info;
  ChallengeGroup& medium = info.MediumChallengeGroup;
  for (std::int32_t run = 0; run < runs; ++run) medium.FinishedRuns.push_back(run % 10);
  for (std::int32_t word = 0; word < runs / 10; ++word) medium.CurrentEntries.push_back({"CRANE", 1 + word % 6});
  // Finished scores cycle through 0 to 9, so the best of them is 9 from ten runs on and runs - 1
  // before that. The open run counts too: 120 runs leave 12 words under way, which beats 9.
  medium.BestScore = std::max<std::int32_t>(runs >= 10 ? 9 : runs - 1, static_cast<std::int32_t>(runs / 10));
  return info;
}

// Keeps three fields of each group, so the service has to load groups that lack the newer ones.
ValueMap OldChallengesDocument(const ChallengesInfo& info) {
  ValueMap document = ToMap(info);
  for (auto& [name, group] : document) {
    ValueMap fields = *group.If<ValueMap>();
    std::erase_if(fields, [](const auto& field) {
      return field.first != "BestScore" && field.first != "FinishedRuns" && field.first != "CurrentEntries";
    });
    group = Value(std::move(fields));
  }
  return document;
}

TEST_P(RecordsAtTheLimitTest, ANearlyFullChallengesDocumentTakesTheNextWordsAndKeepsItsStatistics) {
  const std::int32_t runs = LargestThatFits([](std::int32_t n) { return OldChallengesDocument(ChallengeHistory(n)); });
  const ChallengesInfo history = ChallengeHistory(runs);
  ASSERT_GT(EncodedSize(OldChallengesDocument(history)), kMaxDocumentBytes - 200) << "the document is at the limit";
  ASSERT_EQ(world.Write("ChallengeInfos", records.id, OldChallengesDocument(history)), StoreStatus::Ok);
  Load([&](auto done) { challenges.GrabPlayerChallenges(done, {}); });
  const ChallengeStatistics before = challenges.GetChallengeGroupInfo(Difficulty::Medium);
  const auto underWay = static_cast<std::int32_t>(history.MediumChallengeGroup.CurrentEntries.size());
  ASSERT_EQ(before.finishedRuns, runs);
  ASSERT_EQ(before.current, std::to_string(underWay));

  // A word solved in 2 guesses lengthens the open run by one and adds to index 1, while the number
  // of finished runs stays as it was.
  challenges.AddCurrentEntryToDifficulty("SLATE", 2, Difficulty::Medium);
  ChallengesInfo stored = Stored<ChallengesInfo>(world, "ChallengeInfos", records.id);
  ASSERT_FALSE(stored.MediumChallengeGroup.CurrentEntries.empty());
  EXPECT_EQ(stored.MediumChallengeGroup.CurrentEntries.back(), (ChallengeEntry{"SLATE", 2}))
      << "the write-back was refused";
  ChallengeStatistics expected = before;
  expected.current = std::to_string(underWay + 1);
  // The best score follows the open run as soon as that run is longer, without waiting for it to
  // finish.
  expected.best = std::to_string(std::max(history.MediumChallengeGroup.BestScore, underWay + 1));
  ++expected.correctAmount[1];
  ChallengeStatistics got = challenges.GetChallengeGroupInfo(Difficulty::Medium);
  EXPECT_EQ(got.finishedRuns, expected.finishedRuns);
  EXPECT_EQ(got.current, expected.current);
  EXPECT_EQ(got.best, expected.best);
  EXPECT_EQ(got.correctAmount, expected.correctAmount);

  // Closing the run stores its word count, the old words plus SLATE, as the newest finished score.
  challenges.FinishChallenge(Difficulty::Medium);
  stored = Stored<ChallengesInfo>(world, "ChallengeInfos", records.id);
  ASSERT_FALSE(stored.MediumChallengeGroup.FinishedRuns.empty());
  EXPECT_EQ(stored.MediumChallengeGroup.FinishedRuns.back(), underWay + 1) << "the finished run was refused";
  Load([&](auto done) { challenges.GrabPlayerChallenges(done, {}); });
  got = challenges.GetChallengeGroupInfo(Difficulty::Medium);
  EXPECT_EQ(got.finishedRuns, runs + 1);
  EXPECT_EQ(got.current, "0");
  EXPECT_EQ(got.best, expected.best);
  // The distribution covers the open run alone, so it is back to zeros once that run is closed.
  EXPECT_EQ(got.correctAmount, (std::array<std::int32_t, 6>{}));
  EXPECT_LT(EncodedSize(world.Read("ChallengeInfos", records.id).snapshot.Data), kMaxDocumentBytes / 2)
      << "the stored history is bounded";
}

INSTANTIATE_TEST_SUITE_P(Stores, RecordsAtTheLimitTest, BothStores(), StoreKindName);

}  // namespace
}  // namespace zr::testing
