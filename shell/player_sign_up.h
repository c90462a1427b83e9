#pragma once

#include <functional>
#include <string>

namespace zr {

// Creates a new player: the account (with a free ID), then its six
// leaderboard rows, an empty friends list and empty daily and challenge
// records, all written in one commit. `onLoadCounted` runs once for the account and once for each of the
// two records documents (the three loads of start-up); `onFailed` runs when no
// account could be created. The program's start-up and the tests use this one
// flow. Needs AccountUtility, both leaderboard services, FriendsListUtility,
// DailiesUtility and ChallengesUtility registered.
void SignUpNewPlayer(const std::string& displayName, std::function<void()> onLoadCounted,
                     std::function<void()> onFailed);

}  // namespace zr
