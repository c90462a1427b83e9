#include "menus/main_menu_scene.h"

#include <string>

#include "common/layout/layout.h"
#include "common/scene_names.h"
#include "menus/challenge_leaderboard_controller.h"
#include "menus/challenge_screen_controller.h"
#include "menus/coming_soon_panel.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/daily_screen_controller.h"
#include "menus/friends_menu.h"
#include "menus/friends_menu_controller.h"
#include "menus/leaderboard_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/record_screens.h"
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
constexpr Vec2 kGridCell{430, 150};

TextLabel& AddBand(GameObject& parent, const std::string& name, const std::string& text, const TextStyle& style,
                   Vec2 size) {
  Image& band = AddImage(parent, name, "panel", Palette::Band, size);
  band.SetRaycastTarget(false);
  return AddText(band.gameObject(), text, style.In(Palette::OnDark));
}

// In a column: the 20 of the column on either side make a group's 40.
void AddGroupGap(GameObject& column) { AddBox(column, "gap", {kColumnWidth, 0}); }

// The menus not built yet: each button opens the coming-soon panel under
// the menu's name. The first two sit in the grid after the leaderboards and
// friends buttons, the last on a row of its own.
struct PlaceholderMenu {
  const char* buttonName;
  const char* buttonText;
  const char* menuTitle;
};

constexpr PlaceholderMenu kGridMenus[] = {
    {"themeButton", "THEMES", "THEME SHOP"},
    {"coinsButton", "COINS", "COINS"},
};
constexpr PlaceholderMenu kSettingsMenu{"settingsButton", "SETTINGS", "SETTINGS"};

Button& AddPlaceholder(GameObject& parent, const PlaceholderMenu& menu, Vec2 size, ComingSoonPanel& panel) {
  Button& button = AddButton(parent, menu.buttonName, menu.buttonText, ButtonStyles::Secondary.Small(), size);
  button.onClick.AddListener([panel = MakeHandle(panel), title = std::string(menu.menuTitle)] {
    if (auto* shown = panel.Get()) shown->Open(title);
  });
  return button;
}

void AddMarks(GameObject& menus, MainMenuController& menu, Preferences& preferences) {
  GameObject& coins = *menus.FindChild("coinsButton");
  auto& coinsMark = coins.AddComponent<ExclaimationCoins>();
  coinsMark.exclaimationPoint = MakeHandle(AddExclamationBadge(coins));
  GameObject& themes = *menus.FindChild("themeButton");
  auto& themesMark = themes.AddComponent<ExclaimationThemes>(preferences);
  themesMark.exclaimationPoint = MakeHandle(AddExclamationBadge(themes));
  menu.mainMenuExclaimationPoints = {MakeHandle<ExclamationPointUtility>(coinsMark),
                                     MakeHandle<ExclamationPointUtility>(themesMark)};
}

// The menus built so far: the leaderboards (over the daily screen) and the friends menu.
void AddBuiltMenus(GameObject& grid, MainMenuController& menu, FriendsMenuController& friends) {
  AddButton(grid, "leaderboardButton", "LEADERBOARDS", ButtonStyles::Secondary.Small(), kGridCell)
      .onClick.AddListener([self = MakeHandle(menu)] {
        if (auto* controller = self.Get()) controller->MoveToLeaderboards();
      });
  AddButton(grid, "friendsButton", "FRIENDS", ButtonStyles::Secondary.Small(), kGridCell)
      .onClick.AddListener([friendsMenu = MakeHandle(friends)] {
        if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
      });
}

void BuildMenuScreen(GameObject& page, MainMenuController& menu, ComingSoonPanel& comingSoon,
                     Preferences& preferences, FriendsMenuController& friends) {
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
  AddBuiltMenus(menus, menu, friends);
  for (const PlaceholderMenu& placeholder : kGridMenus) AddPlaceholder(menus, placeholder, kGridCell, comingSoon);
  AddPlaceholder(screen, kSettingsMenu, {kColumnWidth, kGridCell.y}, comingSoon);
  AddMarks(menus, menu, preferences);
  menu.mainMenuScreen = MakeHandle(screen);
}

}  // namespace

MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices) {
  // The controller reports the scene ready when it first runs.
  ScreenOptions options;
  options.setUpByController = true;
  Screen screen = BuildScreenRoot(engine, std::string(SceneNames::MainMenuScene), options);
  if (screen.background != nullptr) screen.background->InitBackground();
  GameObject& page = AddPage(*screen.root);
  auto& menu = screen.root->AddComponent<MainMenuController>();
  InfoContainer& header = Instantiate(InfoContainerTemplate(), page);
  Place(header.gameObject(), header.rectTransform().Size(), Pin::Top(20));
  menu.infoContainer = MakeHandle(header);
  // Over everything, the whole window; the menu's buttons need them first.
  GameObject& panelLayer = AddLayer(*screen.root, "PanelLayer");
  GameObject& menuLayer = AddLayer(*screen.root, "MenuLayer");
  auto& errors = Instantiate(ErrorPopupTemplate(), *screen.root);
  FriendsMenuController& friends = BuildFriendsMenu(menuLayer, devices.gameWebLink, MakeHandle(errors));
  auto openFriends = [friendsMenu = MakeHandle(friends)] {
    if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
  };
  DailyLeaderboardController& dailyBoard = BuildDailyLeaderboardPanel(menuLayer, openFriends);
  ChallengeLeaderboardController& challengeBoard = BuildChallengeLeaderboardPanel(menuLayer, openFriends);
  // The sync section's button opens the friends menu over its closing panel.
  friends.gameObject().SetAsLastSibling();
  BuildMenuScreen(page, menu, Instantiate(ComingSoonPanelTemplate(), panelLayer), devices.preferences, friends);
  DailyScreenController& daily = BuildDailyScreen(page, devices.board, dailyBoard);
  daily.SetMainMenu(MakeHandle(menu));
  menu.dailyScreen = MakeHandle(daily);
  menu.challengeScreen = MakeHandle(BuildChallengeScreen(page, devices.board, challengeBoard));
  menu.exitButton = MakeHandle(
      AddButton(page, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120}, Pin::TopLeft({60, 180})));
  panelLayer.SetAsLastSibling();
  menuLayer.SetAsLastSibling();
  errors.gameObject().SetAsLastSibling();
  return menu;
}

void RegisterMainMenuScene(SceneManager& scenes, MainMenuDevices devices) {
  scenes.Register(std::string(SceneNames::MainMenuScene),
                  [devices](Engine& engine) { BuildMainMenuScene(engine, devices); });
}

}  // namespace zr
