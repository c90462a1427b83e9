#include "menus/main_menu_scene.h"

#include <string>

#include "common/scene_names.h"
#include "common/layout/layout.h"
#include "menus/challenge_leaderboard_controller.h"
#include "menus/challenge_screen_controller.h"
#include "menus/coming_soon_panel.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/daily_screen_controller.h"
#include "menus/friends_menu.h"
#include "menus/friends_menu_controller.h"
#include "menus/leaderboard_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/menu_look.h"
#include "menus/record_screens.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/exclaimation_coins.h"
#include "shell/exclaimation_themes.h"
#include "shell/info_container.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace MenuLook;

constexpr Vec2 kBigButton{880, 190};
constexpr Vec2 kGridButton{430, 150};
constexpr float kGridColumn = 225;
constexpr float kGridLabelSize = 44;
// The badge sits on the button's top-right corner.
constexpr Vec2 kBadgeAt{kGridButton.x / 2 - 30, -kGridButton.y / 2 + 22};

GameObject& AddScreen(GameObject& root, const std::string& name) {
  return ShellLayout::Place(root.engine().CreateObject(name, &root), {0, 0}, Canvas::ReferenceSize);
}

// The menus not built yet: each button opens the coming-soon panel under
// the menu's name.
struct PlaceholderMenu {
  const char* buttonName;
  const char* buttonText;
  const char* menuTitle;
  Vec2 position;
  Vec2 size;
};

constexpr PlaceholderMenu kPlaceholders[] = {
    {"themeButton", "THEMES", "THEME SHOP", {-kGridColumn, 400}, kGridButton},
    {"coinsButton", "COINS", "COINS", {kGridColumn, 400}, kGridButton},
    {"settingsButton", "SETTINGS", "SETTINGS", {0, 570}, {kBigButton.x, kGridButton.y}},
};

Button& AddGridButton(GameObject& screen, const char* name, const char* text, Vec2 position) {
  Button& button = AddSecondaryButton(screen, name, text, position, kGridButton);
  button.gameObject().FindChild("label")->GetComponent<TextLabel>()->SetFontSize(kGridLabelSize);
  return button;
}

void BuildMenuScreen(GameObject& root, MainMenuController& menu, ComingSoonPanel& comingSoon,
                     Preferences& preferences, FriendsMenuController& friends) {
  GameObject& screen = AddScreen(root, "MainMenuScreen");
  AddBandLabel(screen, "Title", "ZIRURIZE", 100, {0, -520}, {960, 170});
  auto self = MakeHandle(menu);
  Button& daily = AddPrimaryButton(screen, "dailyButton", "DAILY WORDS", {0, -260}, kBigButton);
  daily.onClick.AddListener([self] {
    if (auto* controller = self.Get()) controller->MoveToDailyMenu();
  });
  Button& challenge = AddSecondaryButton(screen, "challengeButton", "CHALLENGE", {0, -30}, kBigButton);
  challenge.onClick.AddListener([self] {
    if (auto* controller = self.Get()) controller->MoveToChallengeMenu();
  });
  AddGridButton(screen, "leaderboardButton", "LEADERBOARDS", {-kGridColumn, 230}).onClick.AddListener([self] {
    if (auto* controller = self.Get()) controller->MoveToLeaderboards();
  });
  AddGridButton(screen, "friendsButton", "FRIENDS", {kGridColumn, 230})
      .onClick.AddListener([friendsMenu = MakeHandle(friends)] {
        if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
      });
  auto panel = MakeHandle(comingSoon);
  for (const PlaceholderMenu& placeholder : kPlaceholders) {
    Button& button = AddSecondaryButton(screen, placeholder.buttonName, placeholder.buttonText, placeholder.position,
                                        placeholder.size);
    button.gameObject().FindChild("label")->GetComponent<TextLabel>()->SetFontSize(kGridLabelSize);
    button.onClick.AddListener([panel, title = std::string(placeholder.menuTitle)] {
      if (auto* shown = panel.Get()) shown->Open(title);
    });
  }
  GameObject& coins = *screen.FindChild("coinsButton");
  auto& coinsMark = coins.AddComponent<ExclaimationCoins>();
  coinsMark.exclaimationPoint = MakeHandle(AddExclamationBadge(coins, kBadgeAt));
  GameObject& themes = *screen.FindChild("themeButton");
  auto& themesMark = themes.AddComponent<ExclaimationThemes>(preferences);
  themesMark.exclaimationPoint = MakeHandle(AddExclamationBadge(themes, kBadgeAt));
  menu.mainMenuExclaimationPoints = {MakeHandle<ExclamationPointUtility>(coinsMark),
                                     MakeHandle<ExclamationPointUtility>(themesMark)};
  menu.mainMenuScreen = MakeHandle(screen);
}

}  // namespace

MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::MainMenuScene));
  root.AddComponent<Canvas>();
  Instantiate(BackgroundTemplate(), root).InitBackground();
  auto& menu = root.AddComponent<MainMenuController>();
  menu.infoContainer = MakeHandle(Instantiate(InfoContainerTemplate(), root));
  // The panels and menus are moved last so they cover everything; the
  // buttons need them first.
  GameObject& panelLayer = AddScreen(root, "PanelLayer");
  GameObject& menuLayer = ui::AddLayer(root, "MenuLayer");
  auto& errors = Instantiate(ErrorPopupTemplate(), root);
  FriendsMenuController& friends = BuildFriendsMenu(menuLayer, devices.gameWebLink, MakeHandle(errors));
  auto openFriends = [friendsMenu = MakeHandle(friends)] {
    if (auto* shown = friendsMenu.Get()) shown->OpenMenu();
  };
  DailyLeaderboardController& dailyBoard = BuildDailyLeaderboardPanel(menuLayer, openFriends);
  ChallengeLeaderboardController& challengeBoard = BuildChallengeLeaderboardPanel(menuLayer, openFriends);
  friends.gameObject().SetAsLastSibling();
  BuildMenuScreen(root, menu, Instantiate(ComingSoonPanelTemplate(), panelLayer), devices.preferences, friends);
  DailyScreenController& daily = BuildDailyScreen(root, devices.board, dailyBoard);
  daily.SetMainMenu(MakeHandle(menu));
  menu.dailyScreen = MakeHandle(daily);
  menu.challengeScreen = MakeHandle(BuildChallengeScreen(root, devices.board, challengeBoard));
  menu.exitButton = MakeHandle(AddSecondaryButton(root, "backButton", "BACK", {-390, -720}, {240, 120}));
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
