#pragma once

#include "menus/round_start.h"

namespace zr {

class ChallengeLeaderboardController;
class ChallengeScreenController;
class DailyLeaderboardController;
class DailyScreenController;
class GameObject;

// The daily and the challenge screen, each a page under `root`, hidden until
// the main menu opens it: the title beside the main menu's back button, the
// Easy, Medium and Hard tabs, a card with the statistics and the guess
// distribution, and at the bottom the play and leaderboard buttons (on the
// daily screen with "READY" or the countdown above them). Rounds open on
// `board`; the leaderboard button opens `leaderboard`.
DailyScreenController& BuildDailyScreen(GameObject& root, Board board, DailyLeaderboardController& leaderboard);
ChallengeScreenController& BuildChallengeScreen(GameObject& root, Board board,
                                                ChallengeLeaderboardController& leaderboard);

}  // namespace zr
