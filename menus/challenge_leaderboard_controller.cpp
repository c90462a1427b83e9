/*
 * Supplies the challenge side of the shared leaderboard panel: the service to query and the
 * player's own best score.
 */
#include "menus/challenge_leaderboard_controller.h"

#include "leaderboards/challenge_leaderboard_utility.h"
#include "records/challenges_utility.h"

namespace zr {

LeaderboardUtility<ChallengeLeaderboardEntry>* ChallengeLeaderboardController::Service() const {
  return ChallengeLeaderboardUtility::Instance;
}

std::int32_t ChallengeLeaderboardController::PlayerBest(Difficulty diff) const {
  // Without the records service or a group for `diff` the best counts as 0.
  const ChallengeGroup* group =
      ChallengesUtility::Instance != nullptr ? ChallengesUtility::Instance->GetChallengeGroupByDiff(diff) : nullptr;
  return group != nullptr ? group->BestScore : 0;
}

}  // namespace zr
