#pragma once

#include "round/tutorial_popup.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/preferences.h"
#include "records/challenge_finished_popup.h"
#include "records/daily_finished_popup.h"
#include "shell/error_popup_controller.h"
#include "shell/info_container.h"

namespace zr {

// What every play screen lays over its board, in drawing order: on the
// screen's root the input blocker (hidden), the header and the tutorial; on
// a canvas of their own above the screen the two round-finished popups, and
// the message popup above them, so a lost round's word stays readable once
// a popup opens.
struct RoundScreenOverlays {
  Handle<GameObject> inputBlocker;
  Handle<InfoContainer> infoContainer;
  Handle<TutorialPopup> tutorialPopup;
  Handle<DailyFinishedPopup> dailyPopup;
  Handle<ChallengeFinishedPopup> challengePopup;
  Handle<ErrorPopupController> errorPopupController;

  // Hands each piece to the play controller's field of the same name.
  template <class Controller>
  void WireInto(Controller& controller) const {
    controller.inputBlocker = inputBlocker;
    controller.infoContainer = infoContainer;
    controller.tutorialPopup = tutorialPopup;
    controller.dailyPopup = dailyPopup;
    controller.challengePopup = challengePopup;
    controller.errorPopupController = errorPopupController;
  }
};

// Builds them over `root`, which must be built after the board it covers.
RoundScreenOverlays BuildRoundScreenOverlays(GameObject& root, Preferences& preferences);

}  // namespace zr
