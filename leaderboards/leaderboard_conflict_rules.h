#pragma once

#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "platform/store/conflict_rule.h"

namespace zr {

// A leaderboard row written from an older copy keeps the better best of the
// two (a device that was offline never lowers a row), and takes the name and
// theme as written.
DailyLeaderboardEntry MergeDailyRows(const DailyLeaderboardEntry& stored, const DailyLeaderboardEntry& written);
ChallengeLeaderboardEntry MergeChallengeRows(const ChallengeLeaderboardEntry& stored,
                                             const ChallengeLeaderboardEntry& written);

ConflictRule DailyRowConflictRule();
ConflictRule ChallengeRowConflictRule();

}  // namespace zr
