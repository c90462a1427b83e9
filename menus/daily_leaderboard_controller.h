#pragma once

#include "leaderboards/daily_leaderboard_entry.h"
#include "menus/leaderboard_controller.h"

namespace zr {

// The daily leaderboard panel: best streaks, from DailyLeaderboardUtility,
// the player's best from DailiesUtility (see LeaderboardController).
class DailyLeaderboardController : public LeaderboardController<DailyLeaderboardEntry> {
 protected:
  LeaderboardUtility<DailyLeaderboardEntry>* Service() const override;
  std::int32_t ValueOf(const DailyLeaderboardEntry& row) const override { return row.BestStreak; }
  std::int32_t PlayerBest(Difficulty diff) const override;
};

}  // namespace zr
