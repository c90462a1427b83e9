/*
 * Builds a screen's canvas and background, then either reports the scene ready or leaves that to a
 * controller.
 */
#include "shell/screen_root.h"

#include "common/layout/widgets.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "shell/background_controller.h"
#include "shell/loading_screen_controller.h"

namespace zr {

Screen BuildScreenRoot(Engine& engine, std::string name, const ScreenOptions& options) {
  GameObject& root = engine.CreateObject(std::move(name));
  root.AddComponent<Canvas>();
  Screen screen{&root, nullptr};
  if (options.plainBackground) {
    ui::AddImage(root, "Background", "panel", *options.plainBackground, {}, ui::Pin::Fill()).SetRaycastTarget(false);
  } else {
    screen.background = &Instantiate(BackgroundTemplate(), root);
  }
  // The background exists here but InitBackground has not run; the controller must run it and call
  // FinishLoadingScene, or the loading cover stays up.
  if (options.setUpByController) return screen;
  if (screen.background != nullptr) screen.background->InitBackground();
  // Comes last because it lets the waiting transition take the cover down.
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->FinishLoadingScene();
  return screen;
}

}  // namespace zr
