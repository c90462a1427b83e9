/*
 * Runs the theme shop and builds its layout. Opening the menu or changing tab rebuilds the icon
 * grid for one rarity and selects the first icon; the preview, name and purchase button follow the
 * selection. Buying goes through a confirmation popup and equipping does not, and both act on the
 * icon selected at that moment. ThemeUtility supplies the themes, while AccountUtility holds the
 * coins, the owned themes and the equipped one. The template at the end creates the hidden layer
 * and fills the handles that the methods use.
 */
#include "menus/theme_menu_controller.h"

#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "common/layout/layout.h"
#include "menus/login_scene.h"
#include "menus/sliding_menu.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "shell/button_text_color_changer.h"
#include "shop/theme_utility.h"

namespace zr {

namespace {

void PlaySound(const char* key) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX(key, 0);
}

// A tab other than Ultra or Rare falls back to Basic.
ThemeRarity RarityOf(ThemeTab tab) {
  if (tab == ThemeTab::Ultra) return ThemeRarity::Ultra;
  if (tab == ThemeTab::Rare) return ThemeRarity::Rare;
  return ThemeRarity::Basic;
}

}  // namespace

void ThemeMenuController::OpenMenu() {
  if (auto* mark = exclamationPoint.Get()) mark->ManualOverrideShow(false);
  PlaySound("ui_click");
  // The page is rebuilt on every opening, so ownership is read again and the selection returns to
  // the first theme. The tab itself is the one last used, since closing does not reset it.
  SetupPage(_currentThemeTab);
  if (auto* button = purchaseButton.Get()) button->Setup(*this);
  _open = true;
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  gameObject().SetActive(true);
}

void ThemeMenuController::CloseButton() {
  // A second tap while the menu slides out stops here. The close clip hides the layer when it
  // ends.
  if (!_open) return;
  _open = false;
  PlaySound("ui_click");
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

void ThemeMenuController::OpenCoinsMenu() {
  if (auto* coins = coinsMenu.Get()) coins->OpenMenu();
}

void ThemeMenuController::SwitchThemeTabs(ThemeTab themeTab) {
  // Tapping the current tab keeps the icons and the selection; going further would rebuild the
  // grid and jump back to the first theme.
  if (themeTab == _currentThemeTab) return;
  _currentThemeTab = themeTab;
  SetupPage(themeTab);
  if (auto* tab = basicTab.Get()) tab->UpdateTab(themeTab == ThemeTab::Basic);
  if (auto* tab = rareTab.Get()) tab->UpdateTab(themeTab == ThemeTab::Rare);
  if (auto* tab = ultraTab.Get()) tab->UpdateTab(themeTab == ThemeTab::Ultra);
}

// Clears first, so the old icons go even when there is no theme service. If the rarity has no
// themes, the preview, name and button keep what they showed, but no icon is selected, and the
// purchase and equip methods then return early.
void ThemeMenuController::SetupPage(ThemeTab newTab) {
  ClearIcons();
  auto* content = contentTransform.Get();
  if (ThemeUtility::Instance == nullptr || content == nullptr) return;
  const std::vector<Theme>& themes = ThemeUtility::Instance->GetThemesByRarity(RarityOf(newTab));
  if (themes.empty()) return;
  // The preview shows the first theme, and the loop below selects the first icon to match it.
  UpdateInformationBasedOffTheme(themes.front());
  for (const Theme& theme : themes) {
    ThemeMenuIcon& icon = Instantiate(menuIconTemplate, *content);
    icon.Setup(theme, ThemeUtility::Instance->OwnsThemeByID(theme.id), *this);
    icon.rectTransform().SetScale(1);
    // True only while nothing is selected: with three themes the first icon is taken and the other
    // two leave it alone.
    if (_currentlySelectedIcon.Get() == nullptr) _currentlySelectedIcon = MakeHandle(icon);
  }
}

void ThemeMenuController::ClearIcons() {
  // Emptied explicitly, so SetupPage finds no selection however soon the old icons are really
  // destroyed.
  _currentlySelectedIcon = {};
  if (auto* content = contentTransform.Get()) DestroyChildren(*content);
}

// Compares icons by address, so a tap on the selected icon changes nothing. The unnamed flag is
// ignored, because UpdateInformationBasedOffTheme asks the account about ownership itself.
void ThemeMenuController::OnIconClicked(ThemeMenuIcon& clickedIcon, const Theme& clickedIconTheme, bool) {
  if (&clickedIcon == _currentlySelectedIcon.Get()) return;
  if (auto* old = _currentlySelectedIcon.Get()) old->ClearSelected();
  _currentlySelectedIcon = MakeHandle(clickedIcon);
  UpdateInformationBasedOffTheme(clickedIconTheme);
}

void ThemeMenuController::UpdateInformationBasedOffTheme(const Theme& theme) {
  if (auto* location = previewImageLocation.Get()) {
    // Removes the previous preview, which would otherwise stay in the box together with the new
    // one.
    DestroyChildren(*location);
    ui::AddImage(*location, "preview", theme.PreviewOrBackground(), theme.palette.backgroundTop, {}, ui::Pin::Fill())
        .SetRaycastTarget(false);
  }
  if (auto* label = currentThemeName.Get()) label->SetText(theme.displayName);
  auto* button = purchaseButton.Get();
  if (button == nullptr || AccountUtility::Instance == nullptr) return;
  // Ownership decides first: a theme the player does not own shows its price. An owned theme shows
  // as equipped if its id is the account's current one, and otherwise offers to be equipped.
  if (!AccountUtility::Instance->DoesPlayerOwnTheme(theme.id)) {
    button->SwitchToCost(theme.coinCost);
  } else if (AccountUtility::Instance->GetThemeID() == theme.id) {
    button->SwitchToEquipped();
  } else {
    button->SwitchToEquip();
  }
}

void ThemeMenuController::ShowPurchasePopup() {
  auto* icon = _currentlySelectedIcon.Get();
  auto* popup = confirmationPopup.Get();
  if (icon == nullptr || popup == nullptr || AccountUtility::Instance == nullptr) return;
  auto self = MakeHandle(*this);
  // Having exactly the price is enough: with a cost of 100, 100 coins lead to the confirmation and
  // 99 to the coin shop.
  if (AccountUtility::Instance->GetCoins() < icon->GetCurrentTheme().coinCost) {
    popup->SetPopup("YOU DO NOT HAVE ENOUGH COINS TO MAKE THIS PURCHASE. HEAD TO THE COIN SHOP TO BUY MORE!", "SHOP",
                    [self] {
                      if (auto* menu = self.Get()) menu->OpenCoinsMenu();
                    });
    return;
  }
  // The callback does not capture the theme. PurchaseCurrentTheme looks up the selected icon when
  // CONFIRM is tapped.
  popup->SetPopup("ARE YOU SURE YOU WANT TO PURCHASE THIS THEME?", "CONFIRM", [self] {
    if (auto* menu = self.Get()) menu->PurchaseCurrentTheme();
  });
}

// The balance is compared in ShowPurchasePopup and not here, so a purchase should come through
// that popup. The account is changed before the header and the icon are updated, so they refresh
// after the purchase.
void ThemeMenuController::PurchaseCurrentTheme() {
  auto* icon = _currentlySelectedIcon.Get();
  if (icon == nullptr || AccountUtility::Instance == nullptr) return;
  if (auto* button = purchaseButton.Get()) button->SwitchToEquipped();
  AccountUtility::Instance->PurchaseAndEquipTheme(icon->GetCurrentTheme().id);
  if (auto* header = infoContainer.Get()) header->UpdateCoins(0);
  icon->PurchaseTheme();
  PlaySound("purchase_sound");
}

// The theme must already be owned, which holds when this is reached from the equip state of the
// button. No coins are involved, so the header and the icon are left alone.
void ThemeMenuController::EquipCurrentTheme() {
  auto* icon = _currentlySelectedIcon.Get();
  if (icon == nullptr || AccountUtility::Instance == nullptr) return;
  if (auto* button = purchaseButton.Get()) button->SwitchToEquipped();
  AccountUtility::Instance->EquipTheme(icon->GetCurrentTheme().id);
}

namespace {

using namespace ui;

constexpr float kSheetTop = 180;
constexpr Vec2 kTab{280, 120};

GameObject& AddSheet(GameObject& root) {
  root.AddComponent<Image>("", Palette::Backdrop);
  GameObject& page = AddPage(root, "page");
  // Forces alpha to 255, so the backdrop does not show through the sheet.
  constexpr Color kSheet{Palette::Band.r, Palette::Band.g, Palette::Band.b, 255};
  return AddImage(page, "sheet", "panel", kSheet, {1000, 0}, Pin::Fill({kSheetTop, 40, 40, 40})).gameObject();
}

// Binds a menu method through a handle, so a tap after the menu is gone does nothing. Returning
// the button lets the caller go on with it, as the back button does with GoesBack.
template <typename Action>
Button& AddAction(GameObject& parent, std::string name, std::string caption, const ButtonStyle& style, Vec2 size,
                  const Pin& pin, Handle<ThemeMenuController> self, Action action) {
  Button& button = AddButton(parent, std::move(name), std::move(caption), style, size, pin);
  button.onClick.AddListener([self, action] {
    if (auto* menu = self.Get()) (menu->*action)();
  });
  return button;
}

TabController& AddTab(GameObject& tabs, std::string name, std::string caption, bool active) {
  Button& button = AddButton(tabs, std::move(name), std::move(caption), ButtonStyles::Secondary.Small(), kTab);
  auto& tab = button.gameObject().AddComponent<TabController>();
  tab.tabImage = MakeHandle(*button.gameObject().GetComponent<Image>());
  tab.activeSprite = {"button", Palette::Secondary};
  tab.inactiveSprite = {"button", InactiveTabColor};
  tab.tabText = MakeHandle(*CaptionOf(button));
  // The colour is set here because opening the menu does not call UpdateTab, and SwitchThemeTabs
  // calls it only on a change of tab. Without this line the tabs would not show which one is
  // active at first.
  tab.tabImage->SetColor(active ? Palette::Secondary : InactiveTabColor);
  return tab;
}

void AddTabs(GameObject& sheet, ThemeMenuController& menu) {
  auto self = MakeHandle(menu);
  GameObject& tabs = AddRow(sheet, "tabs", kTab.y, 20, Pin::Top(170));
  menu.basicTab = MakeHandle(AddTab(tabs, "basicTab", "BASIC", true));
  menu.rareTab = MakeHandle(AddTab(tabs, "rareTab", "RARE", false));
  menu.ultraTab = MakeHandle(AddTab(tabs, "ultraTab", "ULTRA", false));
  // Naming the pair type gives the three methods one common pointer type for the loop. The
  // listeners copy `action`, so they do not depend on this array after the function returns.
  const std::pair<Handle<TabController>, void (ThemeMenuController::*)()> bindings[] = {
      {menu.basicTab, &ThemeMenuController::BasicThemesButton},
      {menu.rareTab, &ThemeMenuController::RareThemesButton},
      {menu.ultraTab, &ThemeMenuController::UltimateThemesButton}};
  for (const auto& [tab, action] : bindings) {
    tab->gameObject().GetComponent<Button>()->onClick.AddListener([self, action] {
      if (auto* shown = self.Get()) (shown->*action)();
    });
  }
}

void AddPreview(GameObject& sheet, ThemeMenuController& menu) {
  GameObject& frame = AddImage(sheet, "previewFrame", "panel", Palette::OnDark, {440, 560}, Pin::Top(320)).gameObject();
  frame.GetComponent<Image>()->SetRaycastTarget(false);
  // The inset of 10 on each side leaves 420 by 540 for the picture, with the frame's colour as a
  // border around it. The box starts empty and UpdateInformationBasedOffTheme fills it.
  menu.previewImageLocation = MakeHandle(AddBox(frame, "previewImageLocation", {0, 0}, Pin::Fill({10, 10, 10, 10})));
  menu.currentThemeName =
      MakeHandle(AddLabel(sheet, "currentThemeName", "", TextStyles::Heading.In(Palette::OnDark), {880, 100},
                         Pin::Top(900)));
}

// The button has two faces: a row with the coin and the price, and the button's own caption for
// other wording. ThemePurchaseButton gets handles to both so that it can switch between them.
ThemePurchaseButton& AddPurchaseButton(GameObject& sheet) {
  Button& button = AddButton(sheet, "purchaseButton", "", ButtonStyles::Primary, {600, 160}, Pin::Bottom(60));
  GameObject& costSection = AddRow(button.gameObject(), "costSection", 100, 20, Pin::Centre());
  AddImage(costSection, "coin", "coin", Palette::Coin, {90, 90}).SetRaycastTarget(false);
  TextLabel& cost = AddLabel(costSection, "costText", "", TextStyles::Action, {300, 100});
  auto& purchase = button.gameObject().AddComponent<ThemePurchaseButton>();
  purchase.costText = MakeHandle(cost);
  purchase.costSection = MakeHandle(costSection);
  purchase.otherText = MakeHandle(*CaptionOf(button));
  purchase._currentButton = MakeHandle(button);
  auto& changer = button.gameObject().AddComponent<ButtonTextColorChanger>();
  // The caption is handed over, not the price, which is a separate label.
  changer.buttonText = MakeHandle(*CaptionOf(button));
  // Grey on the green would fall below the contrast floor; the dimming of a
  // button that cannot be tapped already shows "EQUIPPED" is not an action.
  changer.tabClosedTextColor = "#FFFFFF";
  return purchase;
}

}  // namespace

// Captures nothing, so it can be used for any parent. The coins menu, the header and the
// exclamation mark are not filled in here; the methods that use them skip them while they are
// empty.
Template<ThemeMenuController> ThemeMenuTemplate() {
  return [](GameObject& parent) -> ThemeMenuController& {
    GameObject& root = AddLayer(parent, "ThemeMenu");
    GameObject& sheet = AddSheet(root);
    auto& menu = root.AddComponent<ThemeMenuController>();
    auto self = MakeHandle(menu);
    GoesBack(AddAction(sheet, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120},
                       Pin::TopLeft({20, 20}), self, &ThemeMenuController::CloseButton));
    AddLabel(sheet, "title", "THEMES", TextStyles::Heading.In(Palette::OnDark), {400, 120}, Pin::Top(20));
    AddAction(sheet, "coinsButton", "GET COINS", ButtonStyles::Secondary.Small(), {270, 120},
              Pin::TopRight({20, 20}), self, &ThemeMenuController::OpenCoinsMenu);
    AddTabs(sheet, menu);
    AddPreview(sheet, menu);
    // Four cells of 200 with three gaps of 20 take 860 of the 880. The grid starts at 1020, just
    // below the name label, which runs from 900 to 1000.
    menu.contentTransform = MakeHandle(AddGrid(sheet, "content", 880, {200, 200}, 4, {20, 20}, Pin::Top(1020)));
    menu.purchaseButton = MakeHandle(AddPurchaseButton(sheet));
    // Created under the menu's own root, so it is hidden along with the menu.
    menu.confirmationPopup = MakeHandle(Instantiate(ConfirmationPopupTemplate(), root));
    menu.anim = MakeHandle(AddSlideTriggers(root));
    root.SetActive(false);
    return menu;
  };
}

}  // namespace zr
