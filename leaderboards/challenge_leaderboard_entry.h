#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/store/record.h"

namespace zr {

// One player's row in a challenge leaderboard ("EasyChallengeLeaderboard" ...),
// named by the account ID. "ThemeID" below 1 means no theme icon.
struct ChallengeLeaderboardEntry {
  std::string DisplayName;
  std::int32_t HighestScore = 0;
  std::int32_t ThemeID = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("DisplayName", &ChallengeLeaderboardEntry::DisplayName),
                      Field("HighestScore", &ChallengeLeaderboardEntry::HighestScore),
                      Field("ThemeID", &ChallengeLeaderboardEntry::ThemeID)};
  }

  bool operator==(const ChallengeLeaderboardEntry&) const = default;
};

}  // namespace zr
