/*
 * Settles two versions of a leaderboard row by merging whole records, and wraps each merge as a
 * rule for the store.
 */
#include "leaderboards/leaderboard_conflict_rules.h"

#include <algorithm>

namespace zr {

DailyLeaderboardEntry MergeDailyRows(const DailyLeaderboardEntry& stored, const DailyLeaderboardEntry& written) {
  // Starting from the written row takes its name and theme; only the best is compared. Stored 12
  // against written 9 gives 12.
  DailyLeaderboardEntry merged = written;
  merged.BestStreak = std::max(stored.BestStreak, written.BestStreak);
  return merged;
}

ChallengeLeaderboardEntry MergeChallengeRows(const ChallengeLeaderboardEntry& stored,
                                             const ChallengeLeaderboardEntry& written) {
  ChallengeLeaderboardEntry merged = written;
  merged.HighestScore = std::max(stored.HighestScore, written.HighestScore);
  return merged;
}

ConflictRule DailyRowConflictRule() { return WholeRecordRule<DailyLeaderboardEntry>(MergeDailyRows); }
ConflictRule ChallengeRowConflictRule() { return WholeRecordRule<ChallengeLeaderboardEntry>(MergeChallengeRows); }

}  // namespace zr
