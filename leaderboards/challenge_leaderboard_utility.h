#pragma once

#include <cstdint>
#include <optional>

#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/leaderboard_utility.h"

namespace zr {

// Runs the three challenge leaderboards ("EasyChallengeLeaderboard",
// "MediumChallengeLeaderboard", "HardChallengeLeaderboard"), ranking best
// scores: writes the player's rows at account creation (the account's
// display name, "HighestScore" 0 and the account's equipped theme as
// "ThemeID"), takes each new best score from ChallengesUtility, and answers
// the challenge leaderboard screen (see LeaderboardUtility).
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy.
class ChallengeLeaderboardUtility : public LeaderboardUtility<ChallengeLeaderboardEntry> {
 public:
  static inline ChallengeLeaderboardUtility* Instance = nullptr;

  ChallengeLeaderboardUtility();

  void Awake() override;
  void OnDestroy() override;

  // Changes only "HighestScore" of the player's row at `diff`.
  void UpdatePlayerChallengeLeaderboardEntry(std::int32_t highestScore, Difficulty diff) {
    UpdatePlayerValue(highestScore, diff);
  }

 protected:
  ChallengeLeaderboardEntry NewRow() const override;
  std::optional<std::int32_t> LocalBest(Difficulty diff) const override;
};

}  // namespace zr
