/*
 * Builds one cell of the theme grid and runs it. The template creates the objects and stores their
 * handles in the component, but the tap listener, the theme and the shop arrive only with Setup,
 * so a cell reacts to nothing before that call. A tap then turns the border green and hands the
 * cell itself to the shop. No cell clears another's border: whoever moves the selection calls
 * ClearSelected on the old one.
 */
#include "menus/theme_menu_icon.h"

#include "common/layout/layout.h"
#include "menus/theme_menu_controller.h"

namespace zr {

void ThemeMenuIcon::Setup(const Theme& theme, bool owns, ThemeMenuController& menuController) {
  if (auto* tap = button.Get()) {
    // Setup may run again on the same cell; without this, a second call would leave two listeners
    // and one tap would run ClickButton twice.
    tap->onClick.RemoveAllListeners();
    // The listener holds a handle instead of a raw pointer, so a tap whose cell no longer resolves
    // does nothing.
    tap->onClick.AddListener([self = MakeHandle(*this)] {
      if (auto* icon = self.Get()) icon->ClickButton();
    });
  }
  _menuController = MakeHandle(menuController);
  _currentTheme = theme;
  _owns = owns;
  if (auto* band = featuredSection.Get()) band->SetActive(theme.isFeatured);
  if (auto* tick = ownedCheck.Get()) tick->SetActive(owns);
  if (auto* icon = iconImage.Get()) icon->SetSprite(theme.icon);
  ClearSelected();
}

void ThemeMenuIcon::ClearSelected() {
  if (auto* border = borderImage.Get()) border->SetColor(ClearedBorder);
}

// Changes this cell's flag and tick only; nothing here touches the account.
void ThemeMenuIcon::PurchaseTheme() {
  _owns = true;
  if (auto* tick = ownedCheck.Get()) tick->SetActive(true);
}

void ThemeMenuIcon::ClickButton() {
  if (auto* border = borderImage.Get()) border->SetColor(SelectedBorder);
  if (auto* menu = _menuController.Get()) menu->OnIconClicked(*this, _currentTheme, false);
}

Template<ThemeMenuIcon> ThemeMenuIconTemplate() {
  return [](GameObject& parent) -> ThemeMenuIcon& {
    using namespace ui;
    Image& border = AddImage(parent, "ThemeMenuIcon", "panel", ThemeMenuIcon::ClearedBorder, {200, 200});
    GameObject& root = border.gameObject();
    Button& button = root.AddComponent<Button>();
    Image& icon = AddImage(root, "iconImage", "", Palette::OnDark, {0, 0}, Pin::Fill({12, 12, 12, 12}));
    // The button sits on the root, so the images above it let taps through to the border.
    icon.SetRaycastTarget(false);
    Image& band = AddImage(root, "featuredSection", "", Palette::Highlight, {200, 50}, Pin::Top(0));
    band.SetRaycastTarget(false);
    AddText(band.gameObject(), "FEATURED", TextStyles::Caption);
    Image& tick = AddImage(root, "ownedCheck", "", Palette::Primary, {200, 50}, Pin::Bottom(0));
    tick.SetRaycastTarget(false);
    AddText(tick.gameObject(), "OWNED", TextStyles::Caption.In(Palette::OnDark));
    auto& controller = root.AddComponent<ThemeMenuIcon>();
    controller.borderImage = MakeHandle(border);
    controller.iconImage = MakeHandle(icon);
    controller.featuredSection = MakeHandle(band.gameObject());
    controller.ownedCheck = MakeHandle(tick.gameObject());
    controller.button = MakeHandle(button);
    band.gameObject().SetActive(false);
    tick.gameObject().SetActive(false);
    return controller;
  };
}

}  // namespace zr
