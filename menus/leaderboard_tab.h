#pragma once

namespace zr {

// Which list a leaderboard panel shows; Closed until it is opened.
enum class LeaderboardTab { Closed = 0, Global = 1, Friends = 2 };

}  // namespace zr
