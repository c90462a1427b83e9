#include "menus/main_menu_scene.h"

#include <string>

#include "common/scene_names.h"
#include "menus/challenge_screen_controller.h"
#include "menus/coming_soon_panel.h"
#include "menus/daily_screen_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/menu_look.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "shell/background_controller.h"
#include "shell/exclaimation_coins.h"
#include "shell/exclaimation_themes.h"
#include "shell/info_container.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace MenuLook;

constexpr const char* kDifficultyNames[] = {"EASY", "MEDIUM", "HARD"};
constexpr Vec2 kBigButton{880, 190};
constexpr Vec2 kGridButton{430, 150};
constexpr float kGridColumn = 225;
constexpr float kGridLabelSize = 44;
constexpr Vec2 kRowButton{880, 150};
constexpr float kFirstRowY = -330;
constexpr float kRowPitch = 290;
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
    {"leaderboardButton", "LEADERBOARDS", "LEADERBOARDS", {-kGridColumn, 230}, kGridButton},
    {"friendsButton", "FRIENDS", "FRIENDS", {kGridColumn, 230}, kGridButton},
    {"themeButton", "THEMES", "THEME SHOP", {-kGridColumn, 400}, kGridButton},
    {"coinsButton", "COINS", "COINS", {kGridColumn, 400}, kGridButton},
    {"settingsButton", "SETTINGS", "SETTINGS", {0, 570}, {kBigButton.x, kGridButton.y}},
};

void BuildMenuScreen(GameObject& root, MainMenuController& menu, ComingSoonPanel& comingSoon,
                     Preferences& preferences) {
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

// A difficulty's button and the band under it that says whether it is ready.
struct RowPieces {
  Button* button;
  TextLabel* buttonText;
  TextLabel* status;
};

RowPieces AddDifficultyRow(GameObject& screen, std::size_t index) {
  const float y = kFirstRowY + kRowPitch * static_cast<float>(index);
  const std::string name = kDifficultyNames[index];
  Button& button = AddSecondaryButton(screen, "play" + name, name, {0, y}, kRowButton);
  TextLabel& status = AddBandLabel(screen, "status" + name, "", CaptionSize + 4, {0, y + 135}, {880, 76});
  return {&button, button.gameObject().FindChild("label")->GetComponent<TextLabel>(), &status};
}

DailyScreenController& BuildDailyScreen(GameObject& root, const MainMenuDevices& devices) {
  GameObject& screen = AddScreen(root, "DailyScreen");
  AddBandLabel(screen, "Title", "DAILY WORDS", HeadingSize, {0, -540}, {960, 150});
  auto& controller = screen.AddComponent<DailyScreenController>(devices.clock, devices.board);
  for (std::size_t i = 0; i < controller.rows.size(); ++i) {
    RowPieces pieces = AddDifficultyRow(screen, i);
    auto& timer = pieces.status->gameObject().AddComponent<GenericTimespanTimer>();
    timer.optionalLabel = MakeHandle(*pieces.status);
    controller.rows[i] = {MakeHandle(*pieces.button), MakeHandle(*pieces.buttonText), MakeHandle(timer)};
  }
  screen.SetActive(false);
  return controller;
}

ChallengeScreenController& BuildChallengeScreen(GameObject& root, const MainMenuDevices& devices) {
  GameObject& screen = AddScreen(root, "ChallengeScreen");
  AddBandLabel(screen, "Title", "CHALLENGE", HeadingSize, {0, -540}, {960, 150});
  auto& controller = screen.AddComponent<ChallengeScreenController>(devices.board);
  for (std::size_t i = 0; i < controller.rows.size(); ++i) {
    RowPieces pieces = AddDifficultyRow(screen, i);
    controller.rows[i] = {MakeHandle(*pieces.button), MakeHandle(*pieces.status)};
  }
  screen.SetActive(false);
  return controller;
}

}  // namespace

MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::MainMenuScene));
  root.AddComponent<Canvas>();
  Instantiate(BackgroundTemplate(), root).InitBackground();
  auto& menu = root.AddComponent<MainMenuController>();
  menu.infoContainer = MakeHandle(Instantiate(InfoContainerTemplate(), root));
  // The panel is built last so it covers everything; the buttons need it first.
  GameObject& panelLayer = AddScreen(root, "PanelLayer");
  BuildMenuScreen(root, menu, Instantiate(ComingSoonPanelTemplate(), panelLayer), devices.preferences);
  menu.dailyScreen = MakeHandle(BuildDailyScreen(root, devices));
  menu.challengeScreen = MakeHandle(BuildChallengeScreen(root, devices));
  menu.exitButton = MakeHandle(AddSecondaryButton(root, "backButton", "BACK", {-390, -720}, {240, 120}));
  panelLayer.SetAsLastSibling();
  return menu;
}

void RegisterMainMenuScene(SceneManager& scenes, MainMenuDevices devices) {
  scenes.Register(std::string(SceneNames::MainMenuScene),
                  [devices](Engine& engine) { BuildMainMenuScene(engine, devices); });
}

}  // namespace zr
