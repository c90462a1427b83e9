#include "menus/challenge_leaderboard_controller.h"

#include "leaderboards/challenge_leaderboard_utility.h"
#include "records/challenges_utility.h"

namespace zr {

void ChallengeLeaderboardController::AskTop20(Difficulty diff, Handle<Screen> screen) {
  if (ChallengeLeaderboardUtility::Instance != nullptr) ChallengeLeaderboardUtility::Instance->GetTop20(diff, screen);
}

void ChallengeLeaderboardController::AskGlobalPosition(Difficulty diff) {
  if (ChallengeLeaderboardUtility::Instance != nullptr) {
    ChallengeLeaderboardUtility::Instance->GetGlobalLeaderboardPosition(diff);
  }
}

void ChallengeLeaderboardController::AskFriends(Difficulty diff, Handle<Screen> screen) {
  if (ChallengeLeaderboardUtility::Instance != nullptr) {
    ChallengeLeaderboardUtility::Instance->GetFriendsLeaderboard(diff, screen);
  }
}

std::int32_t ChallengeLeaderboardController::PlayerBest(Difficulty diff) const {
  const ChallengeGroup* group =
      ChallengesUtility::Instance != nullptr ? ChallengesUtility::Instance->GetChallengeGroupByDiff(diff) : nullptr;
  return group != nullptr ? group->BestScore : 0;
}

}  // namespace zr
