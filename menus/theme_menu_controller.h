#pragma once

#include "menus/coins_menu_controller.h"
#include "menus/theme_menu_icon.h"
#include "menus/theme_purchase_button.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "shell/confirmation_popup.h"
#include "shell/exclamation_point_utility.h"
#include "shell/info_container.h"
#include "shell/tab_controller.h"
#include "shop/theme.h"

namespace zr {

enum class ThemeTab { Basic = 0, Rare = 1, Ultra = 2 };

// The theme shop, a sliding menu of the main-menu scene: a tab per rarity,
// the grid of that rarity's themes, the preview of the theme picked and the
// purchase button. Buying asks first (the confirmation popup) and sends the
// player to the coins menu when the balance is short; the price, the owned
// list and the equipped theme change in one account write. Escape closes
// the popup first, then the shop.
class ThemeMenuController : public Component {
 public:
  Handle<GameObject> previewImageLocation;
  Handle<TextLabel> currentThemeName;
  Handle<GameObject> contentTransform;
  Template<ThemeMenuIcon> menuIconTemplate = ThemeMenuIconTemplate();
  Handle<ThemePurchaseButton> purchaseButton;
  Handle<ConfirmationPopup> confirmationPopup;
  Handle<InfoContainer> infoContainer;
  Handle<Animator> anim;
  Handle<CoinsMenuController> coinsMenu;
  Handle<TabController> basicTab;
  Handle<TabController> rareTab;
  Handle<TabController> ultraTab;
  Handle<ExclamationPointUtility> exclamationPoint;

  void OpenMenu();
  void CloseButton();
  void BasicThemesButton() { SwitchThemeTabs(ThemeTab::Basic); }
  void RareThemesButton() { SwitchThemeTabs(ThemeTab::Rare); }
  void UltimateThemesButton() { SwitchThemeTabs(ThemeTab::Ultra); }
  void OpenCoinsMenu();

  void OnIconClicked(ThemeMenuIcon& clickedIcon, const Theme& clickedIconTheme, bool owns);
  void ShowPurchasePopup();
  void EquipCurrentTheme();

  ThemeTab CurrentTab() const { return _currentThemeTab; }
  ThemeMenuIcon* SelectedIcon() const { return _currentlySelectedIcon.Get(); }
  bool IsOpen() const { return _open; }


 private:
  void SwitchThemeTabs(ThemeTab themeTab);
  void SetupPage(ThemeTab newTab);
  void ClearIcons();
  void UpdateInformationBasedOffTheme(const Theme& theme);
  void PurchaseCurrentTheme();

  ThemeTab _currentThemeTab = ThemeTab::Basic;
  Handle<ThemeMenuIcon> _currentlySelectedIcon;
  bool _open = false;
};

// Over the whole window below the header, hidden until opened: the sheet
// with "BACK", the title, "GET COINS", the three tabs, the preview with the
// theme's name, the icon grid, the purchase button and the confirmation
// popup above them all.
Template<ThemeMenuController> ThemeMenuTemplate();

}  // namespace zr
