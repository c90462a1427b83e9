#pragma once

#include <cstdint>

#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/leaderboard_screen.h"
#include "leaderboards/leaderboard_table.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "common/difficulty.h"

namespace zr {

// Runs the three challenge leaderboards ("EasyChallengeLeaderboard",
// "MediumChallengeLeaderboard", "HardChallengeLeaderboard"), ranking best
// scores: writes the player's rows at account creation, takes each new best
// score from ChallengesUtility, and answers the challenge leaderboard screen.
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy. Uses CloudStoreUtility,
// AccountUtility, FriendsListUtility and ChallengesUtility through their
// instances. Writes are not awaited; a failed read delivers nothing to the
// screen, which keeps what it showed. Main thread only.
class ChallengeLeaderboardUtility : public Component {
 public:
  static inline ChallengeLeaderboardUtility* Instance = nullptr;

  ChallengeLeaderboardUtility();

  void Awake() override;
  void OnDestroy() override;

  // Sets the player's three rows: the account's display name,
  // "HighestScore" 0 and the account's equipped theme as "ThemeID".
  void SetupEntries();

  // Changes only "HighestScore" of the player's row at `diff`.
  void UpdatePlayerChallengeLeaderboardEntry(std::int32_t highestScore, Difficulty diff);

  // Makes the player's three rows agree with ChallengesUtility's record: a
  // missing row is set up as SetupEntries does, with the record's best
  // score; a row with another "HighestScore" gets the record's.
  void RepairPlayerRows();

  // Remembers `lbController` and loads the 20 best rows into it.
  void GetTop20(Difficulty diff, Handle<ChallengeLeaderboardScreen> lbController);

  // Works out the player's rank (see LeaderboardTable::FindPosition) and
  // reports it to the screen remembered when the answer arrives.
  void GetGlobalLeaderboardPosition(Difficulty diff);

  // Remembers `lbController` and loads into it the rows of the friends and of
  // the player, highest first; friends without a row are left out.
  void GetFriendsLeaderboard(Difficulty diff, Handle<ChallengeLeaderboardScreen> lbController);

 private:
  ChallengeLeaderboardEntry NewRow() const;

  LeaderboardTable<ChallengeLeaderboardEntry> _table;
  Handle<ChallengeLeaderboardScreen> _leaderboardController;
};

}  // namespace zr
