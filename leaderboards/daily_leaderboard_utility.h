#pragma once

#include <cstdint>

#include "leaderboards/daily_leaderboard_entry.h"
#include "leaderboards/leaderboard_screen.h"
#include "leaderboards/leaderboard_table.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "common/difficulty.h"

namespace zr {

// Runs the three daily leaderboards ("EasyDailyLeaderboard",
// "MediumDailyLeaderboard", "HardDailyLeaderboard"), ranking best streaks:
// writes the player's rows at account creation, takes each new best streak
// from DailiesUtility, and answers the daily leaderboard screen.
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy. Uses CloudStoreUtility,
// AccountUtility, FriendsListUtility and DailiesUtility through their
// instances. Writes are not awaited; a failed read delivers nothing to the
// screen, which keeps what it showed. Main thread only.
class DailyLeaderboardUtility : public Component {
 public:
  static inline DailyLeaderboardUtility* Instance = nullptr;

  DailyLeaderboardUtility();

  void Awake() override;
  void OnDestroy() override;

  // Sets the player's three rows: the display name, "BestStreak" 0 and
  // "ThemeID" 0 (no icon until a theme is equipped).
  void SetupEntries();

  // Changes only "BestStreak" of the player's row at `diff`.
  void UpdatePlayerDailyEntryByDifficulty(std::int32_t bestStreak, Difficulty diff);

  // Makes the player's three rows agree with DailiesUtility's record: a
  // missing row is set up as SetupEntries does, with the record's best
  // streak; a row with another "BestStreak" gets the record's.
  void RepairPlayerRows();

  // Remembers `lbController` and loads the 20 best rows into it.
  void GetTop20(Difficulty diff, Handle<DailyLeaderboardScreen> lbController);

  // Works out the player's rank (see LeaderboardTable::FindPosition) and
  // reports it to the screen remembered when the answer arrives.
  void GetGlobalLeaderboardPosition(Difficulty diff);

  // Remembers `lbController` and loads into it the rows of the friends and of
  // the player, highest first; friends without a row are left out.
  void GetFriendsLeaderboard(Difficulty diff, Handle<DailyLeaderboardScreen> lbController);

 private:
  DailyLeaderboardEntry NewRow() const;

  LeaderboardTable<DailyLeaderboardEntry> _table;
  Handle<DailyLeaderboardScreen> _dailyLeaderboard;
};

}  // namespace zr
