#include "shell/background_controller.h"

#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "shop/theme_utility.h"

namespace zr {

void BackgroundController::InitBackground() {
  GameObject* parent = backgroundTransform.Get();
  const Theme* theme = ThemeUtility::Instance ? ThemeUtility::Instance->GetPlayerCurrentTheme() : nullptr;
  if (!parent || !theme) {
    Log("No background: no equipped theme or no place for it");
    return;
  }
  Color tint = theme->backgroundTemplate.empty() ? theme->palette.backgroundTop : Color{255, 255, 255, 255};
  Image& background = ui::AddImage(*parent, "Background", theme->backgroundTemplate, tint, {}, ui::Pin::Fill());
  background.SetRaycastTarget(false);
  background.rectTransform().SetScale(1);
}

Template<BackgroundController> BackgroundTemplate() {
  return [](GameObject& parent) -> BackgroundController& {
    GameObject& layer = ui::AddLayer(parent, "BackgroundLayer");
    auto& controller = layer.AddComponent<BackgroundController>();
    controller.backgroundTransform = MakeHandle(layer);
    return controller;
  };
}

}  // namespace zr
