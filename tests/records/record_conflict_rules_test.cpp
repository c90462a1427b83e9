// The merges of the game's documents when a write made from an older copy
// reaches the shared store: nothing either side recorded is lost, and no
// best goes down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/account_conflict_rule.h"
#include "leaderboards/leaderboard_conflict_rules.h"
#include "records/record_conflict_rules.h"

namespace zr {
namespace {

using testing::ElementsAre;

// Whole 24-hour steps from the UtcTime epoch, with no zone involved; the merge needs only instants
// that are equal or ordered.
UtcTime Day(int n) { return UtcTime{} + std::chrono::hours(24 * n); }
// Word and day depend on the number alone, so Played(1, true) and Played(1, false) stand for the
// same day with different results.
DailyEntry Played(int day, bool won) { return DailyEntry{"WORD" + std::to_string(day), won ? 3 : 6, won, Day(day)}; }

// Undoes Day(): an entry at 48 hours gives 2. The list order is kept, so comparing with {1, 2, 3}
// also checks that the merge sorts by day.
std::vector<int> DaysOf(const DailyGroup& group) {
  std::vector<int> days;
  for (const DailyEntry& entry : group.DailyEntries) {
    days.push_back(static_cast<int>((entry.DayPlayed - UtcTime{}) / std::chrono::hours(24)));
  }
  return days;
}

// Two devices with wins on days 1, 2 and 1, 3 merge to three wins in a row, so the best becomes 3
// although each side knew only 2. With a stored loss on day 3 the merged run is won, won, lost:
// current 0, best 2.
TEST(RecordConflictRules, DailyEntriesOfBothSidesMergeByDayAndStreaksAreCountedAgain) {
  struct Case {
    const char* name;
    std::vector<DailyEntry> stored, written;
    std::int32_t storedBest, writtenBest;
    std::vector<int> days;
    std::int32_t current, best;
  };
  const std::vector<Case> cases = {
      {"different days on two devices", {Played(1, true), Played(2, true)}, {Played(1, true), Played(3, true)}, 2, 2,
       {1, 2, 3}, 3, 3},
      {"a loss on one side ends the streak", {Played(1, true), Played(3, false)}, {Played(1, true), Played(2, true)}, 1,
       2, {1, 2, 3}, 0, 2},
      {"the same day keeps the stored entry", {Played(1, true)}, {Played(1, false)}, 1, 0, {1}, 1, 1},
      {"a best streak is never lowered", {Played(9, false)}, {Played(9, false)}, 7, 0, {9}, 0, 7},
  };
  for (const Case& c : cases) {
    // Both sides start with a current streak of 0, so a non-zero result can only come from
    // counting the merged entries again.
    DailyGroup stored{0, c.storedBest, 4, c.stored, {}};
    DailyGroup written{0, c.writtenBest, 2, c.written, {}};
    DailyGroup merged = MergeDailyGroups(stored, written);
    EXPECT_EQ(DaysOf(merged), c.days) << c.name;
    EXPECT_EQ(merged.CurrentStreak, c.current) << c.name;
    EXPECT_EQ(merged.BestStreak, c.best) << c.name;
    EXPECT_EQ(merged.TotalCorrect, 4) << c.name;
  }
  // Days and streaks alone do not show which entry was kept, so this looks at the entry itself.
  DailyGroup stored{0, 0, 0, {Played(1, true)}, {}};
  DailyGroup merged = MergeDailyGroups(stored, DailyGroup{0, 0, 0, {Played(1, false)}, {}});
  EXPECT_TRUE(merged.DailyEntries.at(0).Correct) << "the stored entry of a day wins";
}

TEST(RecordConflictRules, ChallengesKeepTheBestScoreTheLongerHistoryAndTheRunUnderWay) {
  ChallengeGroup stored{12, {12, 3, 4}, {}, 0, {}};
  ChallengeGroup written{5, {5}, {ChallengeEntry{"HELLO", 2}}, 0, {}};
  ChallengeGroup merged = MergeChallengeGroups(stored, written);
  EXPECT_EQ(merged.BestScore, 12);
  // The longer list is taken whole; the written side's 5 is not appended to it.
  EXPECT_THAT(merged.FinishedRuns, ElementsAre(12, 3, 4));
  EXPECT_THAT(merged.CurrentEntries, ElementsAre(ChallengeEntry{"HELLO", 2}));
}

TEST(RecordConflictRules, RowsAndAccountsNeverLoseABestALinkOrAPurchase) {
  // The written side supplies the name and the last value, while the best is the higher of the
  // two: 9 over 4.
  EXPECT_EQ(MergeDailyRows({"ANA", 9, 1}, {"ANA2", 4, 3}), (DailyLeaderboardEntry{"ANA2", 9, 3}));
  EXPECT_EQ(MergeChallengeRows({"ANA", 30, 1}, {"ANA", 12, 2}), (ChallengeLeaderboardEntry{"ANA", 30, 2}));
  AccountInfo stored;
  stored.Auth.FacebookID = "fb-1";
  stored.AdFree = true;
  stored.UnlockedThemes = {1, 4};
  stored.Coins = 900;
  // Leaves the Facebook link and AdFree at their defaults, so both must come from the stored
  // account.
  AccountInfo written;
  written.UnlockedThemes = {1, 6};
  written.Coins = 40;
  written.CurrentTheme = 6;
  AccountInfo merged = MergeAccounts(stored, written);
  EXPECT_EQ(merged.Auth.FacebookID, "fb-1");
  EXPECT_TRUE(merged.AdFree);
  // ElementsAre checks order too: the written themes 1, 6 come first, then 4, which only the
  // stored side has.
  EXPECT_THAT(merged.UnlockedThemes, ElementsAre(1, 6, 4));
  // Coins can be spent, so the written 40 replaces the stored 900 instead of the higher number
  // winning.
  EXPECT_EQ(merged.Coins, 40) << "the device's latest balance";
  EXPECT_EQ(merged.CurrentTheme, 6);
}

// The rule as the store runs it: an update lands on the stored document
// first, and a stored field the record cannot read stays as stored.
TEST(RecordConflictRules, TheRuleMergesTheWriteAsItWouldLandAndKeepsUnreadFields) {
  ConflictRule rule = DailyRowConflictRule();
  DocumentSnapshot stored{"ABCDE", true, {{"DisplayName", "ANA"}, {"BestStreak", 9}, {"ThemeID", Value("two")}}};
  // Carries only BestStreak. Laid over the stored row it keeps the name ANA, and the merge then
  // lifts 3 back to 9.
  DocumentWrite update{DocumentWrite::Kind::Update, "EasyDailyLeaderboard", "ABCDE", {{"BestStreak", 3}}};
  DocumentWrite merged = rule(stored, update);
  // The result holds the complete row, so it is sent as a Set and no longer as a partial Update.
  EXPECT_EQ(merged.kind, DocumentWrite::Kind::Set);
  EXPECT_EQ(merged.fields, (ValueMap{{"DisplayName", "ANA"}, {"BestStreak", 9}, {"ThemeID", Value("two")}}));

  DocumentWrite set{DocumentWrite::Kind::Set, "EasyDailyLeaderboard", "ABCDE", {{"BestStreak", 2}}};
  EXPECT_EQ(rule(DocumentSnapshot{"ABCDE", false, {}}, set).fields, set.fields) << "nothing stored: as written";
}

}  // namespace
}  // namespace zr
