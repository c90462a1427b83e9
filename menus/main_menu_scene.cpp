/*
 * Builds the main menu scene and registers that builder under the scene's name. The sliding menus
 * and leaderboard panels are made before the buttons and screens that open them, because those
 * take handles or references to them. Creation order therefore differs from the order on screen,
 * and BuildMainMenuScene sets the stacking at its end. MainMenuController receives handles to the
 * screens, header, back button and marks, and runs the scene from its Start.
 */
#include "menus/main_menu_scene.h"

#include <string>

#include "common/layout/layout.h"
#include "common/scene_names.h"
#include "menus/challenge_leaderboard_controller.h"
#include "menus/challenge_screen_controller.h"
#include "menus/coins_menu_controller.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/daily_screen_controller.h"
#include "menus/friends_menu.h"
#include "menus/friends_menu_controller.h"
#include "menus/leaderboard_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/record_screens.h"
#include "menus/settings_menu_controller.h"
#include "menus/theme_menu_controller.h"
#include "platform/engine/engine.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/exclaimation_coins.h"
#include "shell/exclaimation_themes.h"
#include "shell/info_container.h"
#include "shell/screen_root.h"

namespace zr {

namespace {

using namespace ui;

constexpr float kColumnWidth = 880;
constexpr Vec2 kBigButton{kColumnWidth, 190};
// Two cells and the gap of 20 fill the column exactly: 430 + 20 + 430 = 880.
constexpr Vec2 kGridCell{430, 150};

TextLabel& AddBand(GameObject& parent, const std::string& name, const std::string& text, const TextStyle& style,
                   Vec2 size) {
  Image& band = AddImage(parent, name, "panel", Palette::Band, size);
  band.SetRaycastTarget(false);
  return AddText(band.gameObject(), text, style.In(Palette::OnDark));
}

// In a column: the 20 of the column on either side make a group's 40.
void AddGroupGap(GameObject& column) { AddBox(column, "gap", {kColumnWidth, 0}); }

// The sliding menus the main menu opens, built on the panel layer.
struct MenuPanels {
  CoinsMenuController& coins;
  ThemeMenuController& themes;
  SettingsMenuController& settings;
  FriendsMenuController& friends;
};

// The leaderboards open over the daily screen; the friends menu slides up.
void AddLeaderboardsAndFriends(GameObject& menus, MainMenuController& menu, FriendsMenuController& friends) {
  AddButton(menus, "leaderboardButton", "LEADERBOARDS", ButtonStyles::Secondary.Small(), kGridCell)
      .onClick.AddListener([self = MakeHandle(menu)] {
        // Goes through the controller instead of opening a panel directly, because the board shown
        // depends on the daily screen's current difficulty.
        if (auto* controller = self.Get()) controller->MoveToLeaderboards();
      });
  AddButton(menus, "friendsButton", "FRIENDS", ButtonStyles::Secondary.Small(), kGridCell)
      .onClick.AddListener([friendsMenu = MakeHandle(friends)] {
        if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
      });
}

void AddThemeButton(GameObject& menus, ThemeMenuController& themeMenu) {
  Button& button = AddButton(menus, "themeButton", "THEMES", ButtonStyles::Secondary.Small(), kGridCell);
  button.onClick.AddListener([themeMenu = MakeHandle(themeMenu)] {
    if (auto* shown = themeMenu.Get()) shown->OpenMenu();
  });
}

void AddCoinsButton(GameObject& menus, CoinsMenuController& coinsMenu) {
  Button& button = AddButton(menus, "coinsButton", "COINS", ButtonStyles::Secondary.Small(), kGridCell);
  button.onClick.AddListener([coinsMenu = MakeHandle(coinsMenu)] {
    if (auto* shown = coinsMenu.Get()) shown->OpenMenu();
  });
}

// Finds the buttons by name and uses the results unchecked, so both must already be in `menus`
// under exactly these names. Each mark is handed out twice: to the menu, which checks it once at
// Start, and to the panel its button opens. `panels` is const, but its members are references, so
// the controllers behind them can still be written.
void AddMarks(GameObject& menus, MainMenuController& menu, const MenuPanels& panels, Preferences& preferences) {
  GameObject& coins = *menus.FindChild("coinsButton");
  auto& coinsMark = coins.AddComponent<ExclaimationCoins>();
  coinsMark.exclaimationPoint = MakeHandle(AddExclamationBadge(coins));
  panels.coins.coinsExclaimation = MakeHandle<ExclamationPointUtility>(coinsMark);
  GameObject& themes = *menus.FindChild("themeButton");
  auto& themesMark = themes.AddComponent<ExclaimationThemes>(preferences);
  themesMark.exclaimationPoint = MakeHandle(AddExclamationBadge(themes));
  panels.themes.exclamationPoint = MakeHandle<ExclamationPointUtility>(themesMark);
  // The handles are made for the shared base type, so that both kinds of mark fit in one list.
  menu.mainMenuExclaimationPoints = {MakeHandle<ExclamationPointUtility>(coinsMark),
                                     MakeHandle<ExclamationPointUtility>(themesMark)};
}

// The order of the calls is the order in the column, top to bottom. The grid fills in the same
// way: leaderboards and friends, then themes and coins.
void BuildMenuScreen(GameObject& page, MainMenuController& menu, const MenuPanels& panels,
                     Preferences& preferences) {
  GameObject& screen = AddColumn(page, "MainMenuScreen", kColumnWidth, 20, Pin::Centre({0, 80}));
  AddBand(screen, "Title", "ZIRURIZE", TextStyles::Title, {960, 170});
  AddGroupGap(screen);
  auto self = MakeHandle(menu);
  Button& daily = AddButton(screen, "dailyButton", "DAILY WORDS", ButtonStyles::Primary, kBigButton);
  daily.onClick.AddListener([self] {
    if (auto* controller = self.Get()) controller->MoveToDailyMenu();
  });
  Button& challenge = AddButton(screen, "challengeButton", "CHALLENGE", ButtonStyles::Secondary, kBigButton);
  challenge.onClick.AddListener([self] {
    if (auto* controller = self.Get()) controller->MoveToChallengeMenu();
  });
  AddGroupGap(screen);
  GameObject& menus = AddGrid(screen, "menus", kColumnWidth, kGridCell, 2, {20, 20});
  AddLeaderboardsAndFriends(menus, menu, panels.friends);
  AddThemeButton(menus, panels.themes);
  AddCoinsButton(menus, panels.coins);
  Button& settings = AddButton(screen, "settingsButton", "SETTINGS", ButtonStyles::Secondary.Small(),
                               {kColumnWidth, kGridCell.y});
  // Inside this listener `menu` is the settings menu, not the main menu controller of the
  // function's parameter.
  settings.onClick.AddListener([menu = MakeHandle(panels.settings)] {
    if (auto* shown = menu.Get()) shown->OpenWithButton();
  });
  // Must follow the calls that add the themes and coins buttons, which it looks up by name.
  AddMarks(menus, menu, panels, preferences);
  menu.mainMenuScreen = MakeHandle(screen);
}

// A device without a browser opens nothing.
WebLinks& NoBrowser() {
  struct None final : WebLinks {
    bool Open(const std::string&) override { return false; }
  };
  // Static, so the returned reference stays valid after the call; the object has no state, so
  // sharing it is harmless.
  static None none;
  return none;
}

// Turns the optional browser pointer into the reference the settings menu expects, with NoBrowser
// standing in for null.
SettingsMenuDevices SettingsDevices(const MainMenuDevices& devices) {
  return {devices.preferences, devices.webLinks != nullptr ? *devices.webLinks : NoBrowser(), devices.privacyPolicyLink,
          devices.termsLink, devices.isApple};
}

}  // namespace

MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices) {
  // The controller reports the scene ready when it first runs.
  ScreenOptions options;
  options.setUpByController = true;
  Screen screen = BuildScreenRoot(engine, std::string(SceneNames::MainMenuScene), options);
  // The screen root may come without a background, hence the check.
  if (screen.background != nullptr) screen.background->InitBackground();
  GameObject& page = AddPage(*screen.root);
  auto& menu = screen.root->AddComponent<MainMenuController>();
  // Over the screens, the whole window; the menu's buttons need it first.
  GameObject& panelLayer = AddLayer(*screen.root, "PanelLayer");
  // The header stays on top of the sliding menus too.
  GameObject& headerPage = AddPage(*screen.root, "HeaderPage");
  InfoContainer& header = Instantiate(InfoContainerTemplate(), headerPage);
  // Keeps the size the template gave the header and changes only its position.
  Place(header.gameObject(), header.rectTransform().Size(), Pin::Top(20));
  menu.infoContainer = MakeHandle(header);
  CoinsMenuController& coinsMenu = Instantiate(CoinsMenuTemplate(), panelLayer);
  coinsMenu.infoContainer = MakeHandle(header);
  ThemeMenuController& themeMenu = Instantiate(ThemeMenuTemplate(), panelLayer);
  themeMenu.infoContainer = MakeHandle(header);
  themeMenu.coinsMenu = MakeHandle(coinsMenu);
  // The coins menu opens over the shop.
  coinsMenu.gameObject().SetAsLastSibling();
  SettingsMenuController& settingsMenu = Instantiate(SettingsMenuTemplate(SettingsDevices(devices)), panelLayer);
  // The leaderboard panels and the friends menu, over the screens.
  GameObject& menuLayer = AddLayer(*screen.root, "MenuLayer");
  // Made this early because the sync tab and the friends menu both take a handle to it; its place
  // on top is set at the end. The settings template must have set `syncTabController`, which is
  // followed here without a check.
  auto& errors = Instantiate(ErrorPopupTemplate(), *screen.root);
  settingsMenu.syncTabController->errorPopup = MakeHandle(errors);
  FriendsMenuController& friends = BuildFriendsMenu(menuLayer, devices.gameWebLink, MakeHandle(errors));
  // Both leaderboard panels get this callback to open the friends menu, which is why that menu is
  // built before them.
  auto openFriends = [friendsMenu = MakeHandle(friends)] {
    if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
  };
  DailyLeaderboardController& dailyBoard = BuildDailyLeaderboardPanel(menuLayer, openFriends);
  ChallengeLeaderboardController& challengeBoard = BuildChallengeLeaderboardPanel(menuLayer, openFriends);
  // The sync section's button opens the friends menu over its closing panel.
  friends.gameObject().SetAsLastSibling();
  const MenuPanels panels{coinsMenu, themeMenu, settingsMenu, friends};
  BuildMenuScreen(page, menu, panels, devices.preferences);
  DailyScreenController& daily = BuildDailyScreen(page, devices.board, dailyBoard);
  // The daily screen and the menu controller hold handles to each other, so this link can be set
  // only once both exist.
  daily.SetMainMenu(MakeHandle(menu));
  menu.dailyScreen = MakeHandle(daily);
  menu.challengeScreen = MakeHandle(BuildChallengeScreen(page, devices.board, challengeBoard));
  // No listener is added here: MainMenuController's Start adds it and hides the button until a
  // sub-screen opens. It comes after the screens on the page, so it lies over them.
  menu.exitButton = MakeHandle(GoesBack(
      AddButton(page, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120}, Pin::TopLeft({60, 180}))));
  // Each call moves its object to the end of the root's children, and later children are drawn on
  // top. The result, from bottom to top, is the page, the sliding menus, the leaderboards and
  // friends, the header and the error popup. Swapping two calls swaps those layers.
  panelLayer.SetAsLastSibling();
  menuLayer.SetAsLastSibling();
  headerPage.SetAsLastSibling();
  errors.gameObject().SetAsLastSibling();
  return menu;
}

void RegisterMainMenuScene(SceneManager& scenes, MainMenuDevices devices) {
  // The devices are captured by value because the builder runs after this function has returned.
  // The copy still refers to the same preferences and points to the same browser, so those must
  // live as long as the scene can be loaded.
  scenes.Register(std::string(SceneNames::MainMenuScene),
                  [devices](Engine& engine) { BuildMainMenuScene(engine, devices); });
}

}  // namespace zr
