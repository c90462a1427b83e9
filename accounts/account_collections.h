#pragma once

#include <array>
#include <string_view>

namespace zr {

// Store collections the account service writes to.
namespace AccountCollections {

inline constexpr std::string_view kAccountInfo = "AccountInfo";
inline constexpr std::string_view kFriendsList = "FriendsList";

// The six leaderboard collections that carry a copy of the equipped theme
// ("ThemeID"), in the order a theme change updates them.
inline constexpr std::array<std::string_view, 6> kLeaderboards{
    "EasyDailyLeaderboard",     "MediumDailyLeaderboard",     "HardDailyLeaderboard",
    "EasyChallengeLeaderboard", "MediumChallengeLeaderboard", "HardChallengeLeaderboard",
};

}  // namespace AccountCollections

}  // namespace zr
