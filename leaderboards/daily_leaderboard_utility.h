#pragma once

#include <cstdint>
#include <optional>

#include "leaderboards/daily_leaderboard_entry.h"
#include "leaderboards/leaderboard_utility.h"

namespace zr {

// Runs the three daily leaderboards ("EasyDailyLeaderboard",
// "MediumDailyLeaderboard", "HardDailyLeaderboard"), ranking best streaks:
// writes the player's rows at account creation (the display name,
// "BestStreak" 0 and "ThemeID" 0: no icon until a theme is equipped), takes
// each new best streak from DailiesUtility, and answers the daily
// leaderboard screen (see LeaderboardUtility).
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy.
class DailyLeaderboardUtility : public LeaderboardUtility<DailyLeaderboardEntry> {
 public:
  static inline DailyLeaderboardUtility* Instance = nullptr;

  DailyLeaderboardUtility();

  void Awake() override;
  void OnDestroy() override;

  // Changes only "BestStreak" of the player's row at `diff`.
  void UpdatePlayerDailyEntryByDifficulty(std::int32_t bestStreak, Difficulty diff) {
    UpdatePlayerValue(bestStreak, diff);
  }

 protected:
  DailyLeaderboardEntry NewRow() const override;
  std::optional<std::int32_t> LocalBest(Difficulty diff) const override;
};

}  // namespace zr
