#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/difficulty.h"
#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "records/guess_distribution.h"

namespace zr {

class GameObject;

// Length of the "open" animation, in seconds of game time.
inline constexpr double PopupOpenSeconds = 0.3;

// What the daily and the challenge popup share, over the board when a round
// ends: the outcome, the game type, the coins, the guess distribution and
// the back, screenshot and watch-advert buttons, the animation that opens
// it, and the advert bonus. Each popup adds its own statistics and buttons.
class RoundFinishedPopup : public Component {
 public:
  Handle<TextLabel> statusLabel;
  Handle<TextLabel> gameTypeLabel;
  Handle<TextLabel> coinsLabel;
  std::vector<Handle<GuessDistribution>> guesses;  // bars for 1..6 guesses
  Handle<Button> backButton;
  Handle<Button> screenshotButton;
  Handle<Button> onAdWatchButton;
  Handle<Animator> anim;

  // Bound to onAdWatchButton by the layout. Asks MultiplierAdUtility::Instance
  // for a rewarded advert; when its reward arrives the advert-watched action
  // runs once and the button stops being interactable. With no advert ready
  // nothing changes; a reward that arrives after the popup is gone (its scene
  // unloaded during the advert) grants nothing.
  void OnAdWatchButton();

 protected:
  // Show hands in the action the reward runs.
  void SetAdWatchedAction(std::function<void()> action) { _onAdWatchedAction = std::move(action); }

 private:
  void GrantReward();

  std::function<void()> _onAdWatchedAction;
  bool _rewardGranted = false;
};

// The popup's root over the whole of `parent` and the panel its parts go on.
// The root holds a dimmed backdrop (which keeps taps off the board) and a
// centred panel. Everything below the root starts inactive and transparent;
// the animator trigger "open" shows it, fading in and growing the panel to
// full size.
struct RoundPopupFrame {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  Handle<Animator> anim;
};
RoundPopupFrame BuildRoundPopupFrame(GameObject& parent, const std::string& name);

// Builds the shared parts on the frame's panel and hands them to `popup`.
void AddRoundPopupParts(RoundFinishedPopup& popup, const RoundPopupFrame& frame);

// One statistic in `row`: the number above its caption.
struct PopupStatistic {
  Handle<TextLabel> value;
  Handle<TextLabel> caption;
};
// The row of statistics under the coins, its entries `spacing` apart.
GameObject& AddStatisticsRow(GameObject& panel, float spacing);
PopupStatistic AddPopupStatistic(GameObject& row, const std::string& name, const std::string& caption);

// A button in one of the panel's two rows at the bottom (`row` 0 the upper),
// on the left or the right.
enum class PopupSide { Left, Right };
Handle<Button> AddPopupButton(GameObject& panel, const std::string& name, const std::string& caption, int row,
                              PopupSide side, Color color);

// Show's small steps; each leaves an empty handle alone (a layout without
// that piece), which is a layout error and asserted in debug builds.
void SetLabelText(const Handle<TextLabel>& label, std::string text);
void SetButtonShown(const Handle<Button>& button, bool shown);
void AddClick(const Handle<Button>& button, std::function<void()> action);

// "<roundName> - " and the difficulty's name in capitals: "DAILY - MEDIUM".
std::string GameTypeText(const std::string& roundName, Difficulty difficulty);

}  // namespace zr
