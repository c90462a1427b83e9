/*
 * Merges two copies of a player's progress and wraps the merges as conflict rules for the store.
 * Each record merge passes its easy, medium and hard groups separately through one group merge.
 * Daily entries are united by day and the current streak is recounted from them, while a challenge
 * group starts as the written copy and takes over the finished runs and the best score only where
 * the stored copy is ahead.
 */
#include "records/record_conflict_rules.h"

#include <algorithm>
#include <map>

#include "records/record_history.h"

namespace zr {
namespace {

// Counts back from the newest entry to the last loss: won, lost, won, won gives 2. Without a loss
// the search ends at rend, so the whole list counts, and an empty list gives 0.
std::int32_t TrailingWins(const std::vector<DailyEntry>& entries) {
  auto lost = std::find_if(entries.rbegin(), entries.rend(), [](const DailyEntry& entry) { return !entry.Correct; });
  return static_cast<std::int32_t>(lost - entries.rbegin());
}

std::int32_t RunsOf(const ChallengeGroup& group) {
  return group.EarlierRuns + static_cast<std::int32_t>(group.FinishedRuns.size());
}

}  // namespace

DailyGroup MergeDailyGroups(const DailyGroup& stored, const DailyGroup& written) {
  std::map<UtcTime, DailyEntry> byDay;
  for (const DailyEntry& entry : written.DailyEntries) byDay.insert_or_assign(entry.DayPlayed, entry);
  // Inserted second, so the stored entry replaces a written one of the same day. The map's key
  // order then yields the list oldest first.
  for (const DailyEntry& entry : stored.DailyEntries) byDay.insert_or_assign(entry.DayPlayed, entry);
  DailyGroup merged;
  for (auto& [day, entry] : byDay) merged.DailyEntries.push_back(std::move(entry));
  merged.EarlierEntries = stored.EarlierEntries.Entries >= written.EarlierEntries.Entries ? stored.EarlierEntries
                                                                                           : written.EarlierEntries;
  merged.CurrentStreak = TrailingWins(merged.DailyEntries);
  // A streak running through every kept entry may reach into the trimmed ones.
  if (merged.CurrentStreak == static_cast<std::int32_t>(merged.DailyEntries.size())) {
    // With 1000 kept wins and a stored streak of 1200, the streak stays 1200.
    merged.CurrentStreak = std::max({merged.CurrentStreak, stored.CurrentStreak, written.CurrentStreak});
  }
  merged.BestStreak = std::max({stored.BestStreak, written.BestStreak, merged.CurrentStreak});
  merged.TotalCorrect = std::max(stored.TotalCorrect, written.TotalCorrect);
  // Trimmed last, so the streak above is counted over the whole union, which can be longer than
  // kKeptEntries.
  TrimDailyEntries(merged);
  return merged;
}

DailiesInfo MergeDailies(const DailiesInfo& stored, const DailiesInfo& written) {
  return DailiesInfo{MergeDailyGroups(stored.EasyDailyGroup, written.EasyDailyGroup),
                     MergeDailyGroups(stored.MediumDailyGroup, written.MediumDailyGroup),
                     MergeDailyGroups(stored.HardDailyGroup, written.HardDailyGroup)};
}

ChallengeGroup MergeChallengeGroups(const ChallengeGroup& stored, const ChallengeGroup& written) {
  ChallengeGroup merged = written;
  // On a tie the written runs stay. FinishedRuns and EarlierRuns move together because only their
  // sum is the number of runs.
  if (RunsOf(stored) > RunsOf(written)) {
    merged.FinishedRuns = stored.FinishedRuns;
    merged.EarlierRuns = stored.EarlierRuns;
  }
  merged.BestScore = std::max({stored.BestScore, written.BestScore, CurrentRunScore(merged)});
  return merged;
}

ChallengesInfo MergeChallenges(const ChallengesInfo& stored, const ChallengesInfo& written) {
  return ChallengesInfo{MergeChallengeGroups(stored.EasyChallengeGroup, written.EasyChallengeGroup),
                        MergeChallengeGroups(stored.MediumChallengeGroup, written.MediumChallengeGroup),
                        MergeChallengeGroups(stored.HardChallengeGroup, written.HardChallengeGroup)};
}

ConflictRule DailiesConflictRule() { return WholeRecordRule<DailiesInfo>(MergeDailies); }
ConflictRule ChallengesConflictRule() { return WholeRecordRule<ChallengesInfo>(MergeChallenges); }

}  // namespace zr
