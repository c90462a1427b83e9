#pragma once

#include <array>

#include "menus/generic_timespan_timer.h"
#include "menus/round_start.h"
#include "platform/clock.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

// The main menu's daily screen in its first, minimal form: one button per
// difficulty that starts today's daily of it on the board, and under it
// "READY", or for a daily already played today a locked button and a
// countdown to the next local midnight (which unlocks it at zero). The
// statistics, the guess distribution and the leaderboard button of the full
// screen are not built yet.
class DailyScreenController : public Component {
 public:
  struct DifficultyRow {
    Handle<Button> playButton;
    Handle<TextLabel> playText;
    Handle<GenericTimespanTimer> timer;
  };

  DailyScreenController(const Clock& clock, Board board) : _clock(clock), _board(board) {}

  // Easy, Medium, Hard.
  std::array<DifficultyRow, 3> rows;

  // Called by the main menu each time it opens this screen: each row locked
  // or ready as the dailies service says now.
  void Init();
  void StartDailyRound(Difficulty difficulty);

 private:
  void SetupRow(Difficulty difficulty);

  const Clock& _clock;
  Board _board;
};

}  // namespace zr
