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

// The popup over the board when a daily ends: the outcome, the coins, the
// difficulty's daily statistics (already counting this round) and the guess
// distribution, with buttons to share, go back, share a screenshot or watch
// a rewarded advert for bonus coins. It holds no game state: the play screen
// hands it every action.
//
// Show reads DailiesUtility::Instance, so the round must be recorded first.
// The watch-advert button asks MultiplierAdUtility::Instance.
class DailyFinishedPopup : public RoundFinishedPopup {
 public:
  Handle<TextLabel> playsLabel;
  Handle<TextLabel> winPercLabel;
  Handle<TextLabel> streakLabel;
  Handle<TextLabel> maxLabel;
  Handle<Button> shareTextiOSButton;
  Handle<Button> shareTextAndroidButton;

  // Fills the popup and opens it (animator trigger "open"). `currentGuess` is
  // the number of guesses used; its bar is highlighted only when the word was
  // found. The actions are added to the buttons' click listeners, after any
  // added earlier; the popup is meant to be shown once.
  void Show(bool isCorrect, Difficulty difficulty, std::int32_t coins, std::int32_t currentGuess,
            std::function<void()> onShareTextButton, std::function<void()> onBackButton,
            std::function<void()> onSSButton, std::function<void()> onAdWatched);
};

// The popup over the whole screen: a dimmed backdrop and a centred panel.
// It is built hidden and shows on "open". Instantiate it under
// CreateRoundPopupCanvas (records/round_popup_canvas.h) so it lies above the
// board and its input blocker.
Template<DailyFinishedPopup> DailyFinishedPopupTemplate();

}  // namespace zr
