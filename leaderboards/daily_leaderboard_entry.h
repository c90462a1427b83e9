#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/store/record.h"

namespace zr {

// One player's row in a daily leaderboard ("EasyDailyLeaderboard" ...),
// named by the account ID. "ThemeID" below 1 means no theme icon.
struct DailyLeaderboardEntry {
  std::string DisplayName;
  std::int32_t BestStreak = 0;
  std::int32_t ThemeID = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("DisplayName", &DailyLeaderboardEntry::DisplayName),
                      Field("BestStreak", &DailyLeaderboardEntry::BestStreak),
                      Field("ThemeID", &DailyLeaderboardEntry::ThemeID)};
  }

  bool operator==(const DailyLeaderboardEntry&) const = default;
};

}  // namespace zr
