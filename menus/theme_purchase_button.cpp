/*
 * Switches one button between a price and a caption, and routes its tap by the state last set.
 * Each Switch method sets currentState together with the visuals, and OnButtonTapped reads that
 * state to choose the call on the shop. Setup must run first, since it supplies both the shop and
 * the tap listener.
 */
#include "menus/theme_purchase_button.h"

#include "menus/theme_menu_controller.h"
#include "shell/button_text_color_changer.h"
#include "common/generic_utility.h"
#include "common/number_format.h"

namespace zr {

void ThemePurchaseButton::Setup(ThemeMenuController& themeMenu) {
  _menuController = MakeHandle(themeMenu);
  // The shop handle above is replaced on every call, while the listener is added once; _bound
  // stays false if the button was absent, so a later Setup can still bind it.
  if (_bound) return;
  if (auto* button = _currentButton.Get()) {
    button->onClick.AddListener([self = MakeHandle(*this)] {
      if (auto* shown = self.Get()) shown->OnButtonTapped();
    });
    _bound = true;
  }
}

void ThemePurchaseButton::SwitchToCost(std::int32_t cost) {
  currentState = PurchaseButtonState::Cost;
  if (auto* label = costText.Get()) label->SetText(FormatN0(cost, ScreenDigitGrouping()));
  if (auto* section = costSection.Get()) section->SetActive(true);
  if (auto* label = otherText.Get()) label->gameObject().SetActive(false);
  // Needed after SwitchToEquipped, which leaves the button not tappable.
  if (auto* button = _currentButton.Get()) button->SetInteractable(true);
}

void ThemePurchaseButton::SwitchToEquip() {
  currentState = PurchaseButtonState::Equip;
  ShowOther("EQUIP", true);
}

void ThemePurchaseButton::SwitchToEquipped() {
  currentState = PurchaseButtonState::Equipped;
  ShowOther("EQUIPPED", false);
}

void ThemePurchaseButton::ShowOther(const char* text, bool interactable) {
  if (auto* section = costSection.Get()) section->SetActive(false);
  if (auto* label = otherText.Get()) {
    label->SetText(text);
    label->gameObject().SetActive(true);
  }
  auto* button = _currentButton.Get();
  if (button == nullptr) return;
  button->SetInteractable(interactable);
  // Runs after SetInteractable so that the update comes with the new state already in place.
  if (auto* changer = button->gameObject().GetComponent<ButtonTextColorChanger>()) changer->UpdateButton();
}

void ThemePurchaseButton::OnButtonTapped() {
  auto* menu = _menuController.Get();
  if (menu == nullptr) return;
  if (currentState == PurchaseButtonState::Equip) menu->EquipCurrentTheme();
  if (currentState == PurchaseButtonState::Cost) menu->ShowPurchasePopup();
}

}  // namespace zr
