/*
 * Wires the two record services to the two leaderboard services through four callbacks. A raised
 * best carries its value and difficulty to one row, while a loaded record passes no data and
 * starts RepairPlayerRows, which asks for the bests itself.
 */
#include "leaderboards/record_bests.h"

#include <cassert>

#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"

namespace zr {

void SendRecordBestsToLeaderboards(DailiesUtility& dailies, ChallengesUtility& challenges) {
  // The lambdas capture nothing and look up Instance on each call, so they hold no pointer that
  // could dangle when a leaderboard service is replaced. With asserts compiled out, an
  // announcement without a service is dropped.
  dailies.onBestStreakRaised = [](std::int32_t bestStreak, Difficulty difficulty) {
    assert(DailyLeaderboardUtility::Instance != nullptr && "A new best streak needs DailyLeaderboardUtility.");
    if (DailyLeaderboardUtility::Instance != nullptr) {
      DailyLeaderboardUtility::Instance->UpdatePlayerDailyEntryByDifficulty(bestStreak, difficulty);
    }
  };
  challenges.onBestScoreRaised = [](std::int32_t bestScore, Difficulty difficulty) {
    assert(ChallengeLeaderboardUtility::Instance != nullptr && "A new best score needs ChallengeLeaderboardUtility.");
    if (ChallengeLeaderboardUtility::Instance != nullptr) {
      ChallengeLeaderboardUtility::Instance->UpdatePlayerChallengeLeaderboardEntry(bestScore, difficulty);
    }
  };
  dailies.onRecordLoaded = [] {
    assert(DailyLeaderboardUtility::Instance != nullptr && "A loaded record needs DailyLeaderboardUtility.");
    if (DailyLeaderboardUtility::Instance != nullptr) DailyLeaderboardUtility::Instance->RepairPlayerRows();
  };
  challenges.onRecordLoaded = [] {
    assert(ChallengeLeaderboardUtility::Instance != nullptr && "A loaded record needs ChallengeLeaderboardUtility.");
    if (ChallengeLeaderboardUtility::Instance != nullptr) ChallengeLeaderboardUtility::Instance->RepairPlayerRows();
  };
}

}  // namespace zr
