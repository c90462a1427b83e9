/*
 * Instantiates the layers a play screen lays over its board and returns handles to them. Creation
 * order sets what covers what: blocker, header and tutorial go on `root`, then the popups on their
 * own canvas, the error popup last.
 */
#include "round/round_screen_overlays.h"

#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "records/round_popup_canvas.h"

namespace zr {

RoundScreenOverlays BuildRoundScreenOverlays(GameObject& root, Preferences& preferences) {
  RoundScreenOverlays overlays;
  Image& blocker = ui::AddImage(root, "InputBlocker", "", ui::Palette::Clear, {}, ui::Pin::Fill());
  // The handle taken below reaches the object even while it is inactive.
  blocker.gameObject().SetActive(false);
  overlays.inputBlocker = blocker.gameObject().handle();
  overlays.infoContainer = MakeHandle(Instantiate(InfoContainerTemplate(), root));
  overlays.tutorialPopup = MakeHandle(Instantiate(TutorialPopupTemplate(preferences), root));

  GameObject& popups = CreateRoundPopupCanvas(root.engine());
  overlays.dailyPopup = MakeHandle(Instantiate(DailyFinishedPopupTemplate(), popups));
  overlays.challengePopup = MakeHandle(Instantiate(ChallengeFinishedPopupTemplate(), popups));
  overlays.errorPopupController = MakeHandle(Instantiate(ErrorPopupTemplate(), popups));
  return overlays;
}

}  // namespace zr
