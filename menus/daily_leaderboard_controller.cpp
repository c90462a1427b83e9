/*
 * Supplies the shared leaderboard panel with daily rows and the player's own best streak, looking
 * both services up on each call; the best is 0 without a service or group.
 */
#include "menus/daily_leaderboard_controller.h"

#include "leaderboards/daily_leaderboard_utility.h"
#include "records/dailies_utility.h"

namespace zr {

LeaderboardUtility<DailyLeaderboardEntry>* DailyLeaderboardController::Service() const {
  return DailyLeaderboardUtility::Instance;
}

std::int32_t DailyLeaderboardController::PlayerBest(Difficulty diff) const {
  const DailyGroup* group =
      DailiesUtility::Instance != nullptr ? DailiesUtility::Instance->GetDailyGroupByDifficulty(diff) : nullptr;
  return group != nullptr ? group->BestStreak : 0;
}

}  // namespace zr
