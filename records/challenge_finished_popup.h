#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "records/guess_distribution.h"
#include "common/difficulty.h"

namespace zr {

// The popup over the board when a challenge word ends: the outcome, the
// coins, the run statistics of the difficulty and the distribution of the run
// under way, with buttons for the next word (only after a solved word), going
// back, sharing a screenshot or watching a rewarded advert for bonus coins.
// It holds no game state: the play screen hands it every action.
//
// Show reads ChallengesUtility::Instance. A solved word must be recorded
// before Show; a missed word's run must be finished only after it, so the
// popup still sees the run that is ending (and counts it as finished).
class ChallengeFinishedPopup : public Component {
 public:
  Handle<TextLabel> statusLabel;
  Handle<TextLabel> gameTypeLabel;
  Handle<TextLabel> coinsLabel;
  Handle<TextLabel> finishedRuns;
  Handle<TextLabel> currentLabel;
  Handle<TextLabel> bestLabel;
  std::vector<Handle<GuessDistribution>> guesses;  // bars for 1..6 guesses
  Handle<TextLabel> currentHeader;                 // caption above currentLabel
  Handle<Button> nextChallenge;
  Handle<Button> backButton;
  Handle<Button> screenshotButton;
  Handle<Button> onAdWatchButton;
  Handle<Animator> anim;

  // Fills the popup and opens it (animator trigger "open"). The actions are
  // added to the buttons' click listeners, after any added earlier; the
  // popup is meant to be shown once.
  void Show(bool isCorrect, Difficulty difficulty, std::int32_t coins, std::int32_t currentGuess,
            std::function<void()> onNextChallenegeButton, std::function<void()> onBackButton,
            std::function<void()> onSSButton, std::function<void()> onAdWatched);

  // Bound to onAdWatchButton by the layout; as DailyFinishedPopup's.
  void OnAdWatchButton();

 private:
  void GrantReward();

  std::function<void()> _onAdWatchedAction;
  bool _rewardGranted = false;
};

// The popup on the 1080 x 1920 canvas, built hidden; see
// DailyFinishedPopupTemplate for where to instantiate it.
Template<ChallengeFinishedPopup> ChallengeFinishedPopupTemplate();

}  // namespace zr
