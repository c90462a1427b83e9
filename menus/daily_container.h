#pragma once

#include <vector>

#include "common/difficulty.h"
#include "menus/generic_timespan_timer.h"
#include "menus/round_start.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "records/guess_distribution.h"

namespace zr {

class DailyLeaderboardController;

// What the daily screen shows for one difficulty: the statistics of the
// dailies service, the guess distribution, the play button (locked behind a
// countdown to local midnight once today's daily of it is played) and the
// leaderboard button. Uses DailiesUtility::Instance; the layout sets the
// references, and a missing one is skipped.
class DailyContainer : public Component {
 public:
  // The play button's caption, ready and locked.
  static constexpr const char* PlayText = "PLAY";
  static constexpr const char* PlayedText = "PLAYED TODAY";

  explicit DailyContainer(Board board) : _board(board) {}

  Handle<TextLabel> playsLabel;
  Handle<TextLabel> winPercLabel;
  Handle<TextLabel> streakLabel;
  Handle<TextLabel> maxLabel;
  Handle<GenericTimespanTimer> timer;
  std::vector<Handle<GuessDistribution>> guesses;
  Handle<Button> playButton;
  Handle<Button> leaderboardButton;
  Handle<DailyLeaderboardController> leaderboardController;
  // Shown beside the countdown while the button is locked ("NEXT WORD IN"),
  // and the play button's caption.
  Handle<GameObject> lockCaption;
  Handle<TextLabel> playText;

  // Rebinds both buttons to `difficulty`, shows its statistics and bars (no
  // bar highlighted), then either "READY" and an active button, or, when it
  // was played today, a locked button and a countdown of the time until
  // tomorrow that unlocks it at zero.
  void Setup(Difficulty difficulty);
  // Today's daily of `difficulty` on the board, behind the loading cover.
  void StartDailyRound(Difficulty difficulty);
  void OpenLeaderboard(Difficulty difficulty);

 private:
  void ShowLocked(bool locked);

  Board _board;
};

}  // namespace zr
