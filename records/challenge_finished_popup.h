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
#include "records/round_finished_popup.h"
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
class ChallengeFinishedPopup : public RoundFinishedPopup {
 public:
  Handle<TextLabel> finishedRuns;
  Handle<TextLabel> currentLabel;
  Handle<TextLabel> bestLabel;
  Handle<TextLabel> currentHeader;  // the caption of currentLabel
  Handle<Button> nextChallenge;

  // Fills the popup and opens it (animator trigger "open"). The actions are
  // added to the buttons' click listeners, after any added earlier; the
  // popup is meant to be shown once.
  void Show(bool isCorrect, Difficulty difficulty, std::int32_t coins, std::int32_t currentGuess,
            std::function<void()> onNextChallenegeButton, std::function<void()> onBackButton,
            std::function<void()> onSSButton, std::function<void()> onAdWatched);
};

// The popup over the whole screen, built hidden; see
// DailyFinishedPopupTemplate for where to instantiate it.
Template<ChallengeFinishedPopup> ChallengeFinishedPopupTemplate();

}  // namespace zr
