/*
 * Draws the equipped theme's background and redraws it when the account reports a change.
 * InitBackground builds once and subscribes; the callback then clears the parent and builds again
 * from the theme current at that moment.
 */
#include "shell/background_controller.h"

#include "accounts/account_utility.h"
#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "shop/theme_utility.h"

namespace zr {

void BackgroundController::InitBackground() {
  BuildBackground();
  // Without an account service the background is still built, but nothing watches for changes.
  if (AccountUtility::Instance == nullptr || _themeWatch.Active()) return;
  // The callback captures a handle rather than `this`, so a notice arriving after the controller
  // is destroyed does nothing.
  _themeWatch = AccountUtility::Instance->ObserveEquippedTheme([self = MakeHandle(*this)] {
    auto* controller = self.Get();
    if (controller == nullptr) return;
    if (auto* parent = controller->backgroundTransform.Get()) DestroyChildren(*parent);
    controller->BuildBackground();
  });
}

void BackgroundController::BuildBackground() {
  GameObject* parent = backgroundTransform.Get();
  const Theme* theme = ThemeUtility::Instance ? ThemeUtility::Instance->GetPlayerCurrentTheme() : nullptr;
  if (!parent || !theme) {
    Log("No background: no equipped theme or no place for it");
    return;
  }
  Color tint = theme->backgroundTemplate.empty() ? theme->palette.backgroundTop : Color{255, 255, 255, 255};
  Image& background = ui::AddImage(*parent, "Background", theme->backgroundTemplate, tint, {}, ui::Pin::Fill());
  // The image fills its parent and would otherwise catch presses.
  background.SetRaycastTarget(false);
  background.rectTransform().SetScale(1);
}

Template<BackgroundController> BackgroundTemplate() {
  return [](GameObject& parent) -> BackgroundController& {
    GameObject& layer = ui::AddLayer(parent, "BackgroundLayer");
    auto& controller = layer.AddComponent<BackgroundController>();
    // Only the layer's children are destroyed on a rebuild, so the controller on the layer itself
    // survives.
    controller.backgroundTransform = MakeHandle(layer);
    return controller;
  };
}

}  // namespace zr
