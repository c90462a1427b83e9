#include "round/round_screen_overlays.h"

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "records/round_popup_canvas.h"
#include "shell/shell_layout.h"

namespace zr {

RoundScreenOverlays BuildRoundScreenOverlays(GameObject& root, Preferences& preferences) {
  RoundScreenOverlays overlays;
  Image& blocker =
      ShellLayout::AddImage(root, "InputBlocker", "", {255, 255, 255, 0}, {0, 0}, Canvas::ReferenceSize);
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
