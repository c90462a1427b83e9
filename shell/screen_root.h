#pragma once

#include <optional>
#include <string>

#include "platform/engine/color.h"

namespace zr {

class BackgroundController;
class Engine;
class GameObject;

// How a screen's root comes up.
struct ScreenOptions {
  // A board's controller puts in the theme's background and reports the
  // scene ready itself, once it has its round; any other screen is ready as
  // soon as it is built.
  bool setUpByController = false;
  // A plain ground instead of the equipped theme's background: the screens
  // before anyone has signed in.
  std::optional<Color> plainBackground;

  static ScreenOptions ForBoard() { return {true, std::nullopt}; }
  static ScreenOptions Plain(Color ground) { return {false, ground}; }
};

struct Screen {
  GameObject* root = nullptr;                  // a top-level canvas covering the window
  BackgroundController* background = nullptr;  // none on a plain ground
};

// Makes the top-level object `name` of a screen: its Canvas, and under it,
// first, the background over the whole canvas (the theme's, beside the page
// on a wide window). Unless the options say the controller does it, the
// background is put in now and LoadingScreenController::Instance (when
// there is one) hears that the scene is ready. Build the screen's parts
// under the root after this, usually on ui::AddPage (common/layout).
Screen BuildScreenRoot(Engine& engine, std::string name, const ScreenOptions& options = {});

}  // namespace zr
