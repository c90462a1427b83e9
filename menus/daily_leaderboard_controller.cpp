#include "menus/daily_leaderboard_controller.h"

#include "leaderboards/daily_leaderboard_utility.h"
#include "records/dailies_utility.h"

namespace zr {

void DailyLeaderboardController::AskTop20(Difficulty diff, Handle<Screen> screen) {
  if (DailyLeaderboardUtility::Instance != nullptr) DailyLeaderboardUtility::Instance->GetTop20(diff, screen);
}

void DailyLeaderboardController::AskGlobalPosition(Difficulty diff) {
  if (DailyLeaderboardUtility::Instance != nullptr) DailyLeaderboardUtility::Instance->GetGlobalLeaderboardPosition(diff);
}

void DailyLeaderboardController::AskFriends(Difficulty diff, Handle<Screen> screen) {
  if (DailyLeaderboardUtility::Instance != nullptr) DailyLeaderboardUtility::Instance->GetFriendsLeaderboard(diff, screen);
}

std::int32_t DailyLeaderboardController::PlayerBest(Difficulty diff) const {
  const DailyGroup* group =
      DailiesUtility::Instance != nullptr ? DailiesUtility::Instance->GetDailyGroupByDifficulty(diff) : nullptr;
  return group != nullptr ? group->BestStreak : 0;
}

}  // namespace zr
