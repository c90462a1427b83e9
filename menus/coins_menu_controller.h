#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "shell/exclamation_point_utility.h"
#include "shell/info_container.h"

namespace zr {

// The coins menu, a sliding menu of the main-menu scene: today's coin
// adverts (CoinAdUtility::Instance) with the count left, and the button
// that plays one for 25 coins. The coins mark of the main menu moves onto
// the advert button when the menu opens. Escape closes it.
class CoinsMenuController : public Component {
 public:
  static constexpr int CoinsPerAdvert = 25;

  Handle<Animator> anim;
  Handle<TextLabel> remainingAdWatchesLabel;
  Handle<Button> adButton;
  Handle<InfoContainer> infoContainer;
  Handle<ExclamationPointUtility> coinsExclaimation;
  Handle<ExclamationPointUtility> adsExclaimation;

  // "ui_click", Setup, then the menu slides up.
  void OpenMenu();
  // "ui_click", then the menu slides away and hides.
  void CloseMenu();
  // Bound to adButton: plays a coin advert; its reward pays the coins.
  void WatchAdButton();
  // Moves the coins mark onto the advert button, then the count.
  void Setup();
  // The count of adverts left today; at 0 the advert button stops reacting
  // (it reacts again when the scene is built anew).
  void UpdateRemainingAdWatchesSection();
  bool IsOpen() const { return _open; }


 private:
  void PayAdvert();

  bool _open = false;
};

// Over the whole window below the header, hidden until opened: the menu's
// sheet with "BACK", the title, the offer, the count left and the advert
// button with its own attention mark.
Template<CoinsMenuController> CoinsMenuTemplate();

}  // namespace zr
