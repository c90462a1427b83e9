#pragma once

#include <vector>

#include "common/difficulty.h"
#include "menus/round_start.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "records/guess_distribution.h"

namespace zr {

class ChallengeLeaderboardController;

// What the challenge screen shows for one difficulty: finished runs, the run
// under way and the best score (ChallengesUtility::Instance), the guess
// distribution of the run under way, the play button ("CONTINUE" while a run
// is under way, "NEW GAME" otherwise; never locked) and the leaderboard
// button. The layout sets the references; a missing one is skipped.
class ChallengeContainer : public Component {
 public:
  explicit ChallengeContainer(Board board) : _board(board) {}

  Handle<TextLabel> finishedRuns;
  Handle<TextLabel> currentLabel;
  Handle<TextLabel> bestLabel;
  Handle<TextLabel> newGameText;
  std::vector<Handle<GuessDistribution>> guesses;
  Handle<Button> playButton;
  Handle<Button> leaderboardButton;
  Handle<ChallengeLeaderboardController> leaderboardController;

  void Setup(Difficulty difficulty);
  // A challenge word of `difficulty` (the run goes on, or a new one starts).
  void StartChallengeRound(Difficulty difficulty);
  void OpenLeaderboard(Difficulty difficulty);

 private:
  Board _board;
};

}  // namespace zr
