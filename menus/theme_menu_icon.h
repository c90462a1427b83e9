#pragma once

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/object_template.h"
#include "shop/theme.h"

namespace zr {

class ThemeMenuController;

// One theme in the shop's grid: its icon in a border (white, green once
// tapped), the owned tick and the featured band.
class ThemeMenuIcon : public Component {
 public:
  static constexpr Color ClearedBorder{255, 255, 255, 255};
  static constexpr Color SelectedBorder{36, 255, 65, 255};

  Handle<GameObject> ownedCheck;
  Handle<GameObject> featuredSection;
  Handle<Image> borderImage;
  Handle<Image> iconImage;
  Handle<Button> button;

  void Setup(const Theme& theme, bool owns, ThemeMenuController& menuController);
  void ClearSelected();
  // The theme was bought: the tick shows.
  void PurchaseTheme();
  const Theme& GetCurrentTheme() const { return _currentTheme; }
  bool Owns() const { return _owns; }
  // Bound to the button: a green border, then the shop shows the theme.
  void ClickButton();

 private:
  Handle<ThemeMenuController> _menuController;
  Theme _currentTheme;
  bool _owns = false;
};

// A grid cell: the border, the icon inside it, the featured band across its
// top and the owned tick at its lower right, all hidden extras until Setup.
Template<ThemeMenuIcon> ThemeMenuIconTemplate();

}  // namespace zr
