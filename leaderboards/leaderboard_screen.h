#pragma once

#include <vector>

#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "common/difficulty.h"

namespace zr {

// What a leaderboard service tells its screen. The screens
// (DailyLeaderboardController, ChallengeLeaderboardController) are components
// that implement this and hand the service a handle to themselves, so a result
// that arrives after the screen is gone is dropped.
template <class Entry>
class LeaderboardScreen {
 public:
  virtual ~LeaderboardScreen() = default;

  // The rows to list, in display order.
  virtual void LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff) = 0;
  // Comes just before LoadLeaderboard when its rows are the store's copy from
  // an earlier answer, its server being unreachable.
  virtual void RowsFromCache(Difficulty) {}
  // The player's global rank, 1-based; -1 when the player's stored row is
  // missing or behind the local best.
  virtual void UpdatePlayerEntry(int position, Difficulty diff) = 0;
  // The rows could not be read (the top 20 or the friends view): nothing
  // else comes for this request. A screen may offer to try again.
  virtual void LeaderboardFailed(Difficulty) {}
};

using DailyLeaderboardScreen = LeaderboardScreen<DailyLeaderboardEntry>;
using ChallengeLeaderboardScreen = LeaderboardScreen<ChallengeLeaderboardEntry>;

}  // namespace zr
