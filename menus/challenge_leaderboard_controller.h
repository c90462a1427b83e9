#pragma once

#include "leaderboards/challenge_leaderboard_entry.h"
#include "menus/leaderboard_controller.h"

namespace zr {

// The challenge leaderboard panel: best scores, from
// ChallengeLeaderboardUtility, the player's best from ChallengesUtility (see
// LeaderboardController).
class ChallengeLeaderboardController : public LeaderboardController<ChallengeLeaderboardEntry> {
 protected:
  LeaderboardUtility<ChallengeLeaderboardEntry>* Service() const override;
  std::int32_t ValueOf(const ChallengeLeaderboardEntry& row) const override { return row.HighestScore; }
  std::int32_t PlayerBest(Difficulty diff) const override;
};

}  // namespace zr
