#pragma once

#include <functional>

namespace zr {

class ChallengeLeaderboardController;
class DailyLeaderboardController;
class GameObject;

// The leaderboard panels, each a sliding menu over the whole screen (see
// MenuParts::BuildSlidingPanel) under `layer`: the title with the
// difficulty, the Global and Friends tabs, the list, and under it the
// player's row or, for a player without friends, the sync section, whose
// button closes the panel and runs `findFriends` (the friends menu).
DailyLeaderboardController& BuildDailyLeaderboardPanel(GameObject& layer, std::function<void()> findFriends);
ChallengeLeaderboardController& BuildChallengeLeaderboardPanel(GameObject& layer, std::function<void()> findFriends);

}  // namespace zr
