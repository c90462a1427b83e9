#pragma once

#include <cstdint>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

class ThemeMenuController;

enum class PurchaseButtonState { None = 0, Cost = 1, Equip = 2, Equipped = 3 };

// The theme shop's one button: the price of the theme shown (with a coin),
// "EQUIP" for an owned theme, or "EQUIPPED" (not tappable) for the one worn.
class ThemePurchaseButton : public Component {
 public:
  Handle<TextLabel> costText;
  Handle<TextLabel> otherText;
  Handle<GameObject> costSection;
  Handle<Button> _currentButton;
  PurchaseButtonState currentState = PurchaseButtonState::None;

  // Remembers the shop; a tap calls OnButtonTapped.
  void Setup(ThemeMenuController& themeMenu);
  void SwitchToCost(std::int32_t cost);
  void SwitchToEquip();
  void SwitchToEquipped();
  // Equip equips, Cost asks to buy; other states do nothing.
  void OnButtonTapped();

 private:
  void ShowOther(const char* text, bool interactable);

  Handle<ThemeMenuController> _menuController;
  bool _bound = false;
};

}  // namespace zr
