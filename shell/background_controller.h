#pragma once

#include "platform/change_notifier.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"

namespace zr {

// Puts the equipped theme's background into a screen. The theme names its
// background by asset ("themes/classic/background"), so the background is an
// image of that sprite filling the whole canvas, beside the page too on a
// wide window; a theme without one gets a
// plain rectangle in its palette's top colour. Reads
// ThemeUtility::Instance (and through it the account).
class BackgroundController : public Component {
 public:
  // Parent of the background instance.
  Handle<GameObject> backgroundTransform;

  // Builds the background under backgroundTransform (local position 0, local
  // scale 1). Without a theme service or an equipped theme nothing is built
  // (logged). From then on it is built again whenever another theme is
  // equipped (AccountUtility::ObserveEquippedTheme).
  void InitBackground();

 private:
  void BuildBackground();

  Subscription _themeWatch;
};

// A layer over the whole canvas meant as the first child of a screen's root
// (BuildScreenRoot puts it there), so everything else draws above it; its
// own object is the backgroundTransform.
Template<BackgroundController> BackgroundTemplate();

}  // namespace zr
