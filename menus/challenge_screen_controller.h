#pragma once

#include <array>

#include "menus/round_start.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

// The main menu's challenge screen in its first, minimal form: one button
// per difficulty that starts (or goes on with) a challenge run of it, and
// under it "NEW GAME", or "CONTINUE" while a run is under way. The
// statistics, the guess distribution and the leaderboard button of the full
// screen are not built yet.
class ChallengeScreenController : public Component {
 public:
  struct DifficultyRow {
    Handle<Button> playButton;
    Handle<TextLabel> newGameText;
  };

  explicit ChallengeScreenController(Board board) : _board(board) {}

  // Easy, Medium, Hard.
  std::array<DifficultyRow, 3> rows;

  // Called by the main menu each time it opens this screen.
  void Init();
  void StartChallengeRound(Difficulty difficulty);

 private:
  Board _board;
};

}  // namespace zr
