// Pictures of every menu screen, drawn by the real renderer from the real
// services of a player's device, to look at as a player would: overlaps,
// text cut short, contrast. Each screen is opened as a tap would open it.
//
// Usage: menu_shots WIDTHxHEIGHT FOLDER
// writes FOLDER/NAME.png for each screen (a window of that many points on
// SDL's offscreen driver).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/theme_looks.h"
#include "bench/menus/player_device.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/login_scene.h"
#include "menus/main_menu_controller.h"
#include "menus/main_menu_scene.h"
#include "platform/sdl/sdl_platform.h"
#include "shop/theme_utility.h"

namespace zr {
namespace {

std::unique_ptr<SdlPlatform> OpenWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlPlatformOptions options;
  options.hidden = true;
  options.windowWidth = width;
  options.windowHeight = height;
  options.assetsFolder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets";
  return SdlPlatform::Open(options);
}

// The first object of that name at or below `object`, shown or not.
GameObject* Named(GameObject& object, const std::string& name) {
  if (object.Name() == name) return &object;
  for (GameObject* child : object.Children()) {
    if (GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}

// "DailyScreen/leaderboardButton": the first object of the last name below
// the first one of the name before it, and so on.
GameObject* Below(GameObject* object, const std::string& names) {
  for (std::size_t start = 0; object != nullptr && start <= names.size();) {
    const std::size_t end = std::min(names.find('/', start), names.size());
    object = Named(*object, names.substr(start, end - start));
    start = end + 1;
  }
  return object;
}

class Shots {
 public:
  Shots(SdlPlatform& window, Engine& engine, std::filesystem::path folder)
      : _window(window), _engine(engine), _folder(std::move(folder)) {}

  // Lets what opened settle (sliding panels take half a second), then draws
  // the whole window and keeps it.
  void Take(const std::string& name) {
    _engine.RunFor(1.0);
    _window.RequestRepaint();
    _window.Draw(_engine);
    ScreenCapture& capture = _window.ScreenCapture();
    const std::filesystem::path file = _folder / (name + ".png");
    if (capture.CapturePng({0, 0, capture.ScreenWidth(), capture.ScreenHeight()}, file)) {
      std::printf("%s\n", file.c_str());
    }
  }

  bool Uncovered(const std::string& root, const std::string& name) {
    GameObject* target = Below(_engine.Find(root), name);
    return target != nullptr && _engine.Events().IsUncovered(*target);
  }

  // Taps the button of that name in the scene `root`; false when none shows.
  bool Tap(const std::string& root, const std::string& name) {
    GameObject* target = Below(_engine.Find(root), name);
    if (target == nullptr || !target->IsActiveInHierarchy() || !_engine.Events().Tap(*target)) {
      std::fprintf(stderr, "no %s to tap in %s\n", name.c_str(), root.c_str());
      return false;
    }
    return true;
  }

  // Escape until the button of that name in the scene `root` can be
  // tapped again (a panel closed, then its screen left), three at most.
  void BackTo(const std::string& root, const std::string& name) {
    for (int press = 0; press < 3 && !Uncovered(root, name); ++press) {
      _engine.Keys().Publish({KeyKind::Escape, 0});
      _engine.RunFor(1.0);
    }
  }

 private:
  SdlPlatform& _window;
  Engine& _engine;
  std::filesystem::path _folder;
};

// A friends view of `count` friends and the player, best first.
std::vector<DailyLeaderboardEntry> FriendRows(int count) {
  std::vector<DailyLeaderboardEntry> rows;
  for (int i = 0; i <= count; ++i) rows.push_back({"Friend number " + std::to_string(i), 1000 - i, 1 + i % 8});
  return rows;
}

void MainMenuShots(SdlPlatform& window, const std::filesystem::path& folder) {
  PlayerDevice device;
  RegisterThemeLooks(window.Sprites(), ThemeUtility::Instance->allThemes());
  const GameSettings& settings = device.platform.settings;
  const MainMenuDevices menus{device.preferences, device.clock, Board::Tiles, &device.webLinks,
                              settings.privacyPolicyLink, settings.termsLink, settings.gameWebLink};
  BuildMainMenuScene(device.engine, menus);
  Shots shots(window, device.engine, folder);
  const std::string scene = "MainMenuScene";
  shots.Take("main_menu");
  // The keyboard's focus ring on the second button.
  device.engine.Keys().Publish({KeyKind::Tab, 0});
  device.engine.Keys().Publish({KeyKind::Tab, 0});
  shots.Take("main_menu_focus");
  device.engine.Focus().SetFocused(nullptr);
  const struct {
    const char* button;
    const char* shot;
  } panels[] = {{"dailyButton", "daily"},         {"challengeButton", "challenge"}, {"leaderboardButton", "leaderboards"},
                {"friendsButton", "friends"},     {"themeButton", "themes"},        {"coinsButton", "coins"},
                {"settingsButton", "settings"}};
  for (const auto& panel : panels) {
    if (!shots.Tap(scene, panel.button)) continue;
    shots.Take(panel.shot);
    shots.BackTo(scene, "dailyButton");
  }
  // The daily leaderboard with a long friends list, scrolled part way.
  if (shots.Tap(scene, "dailyButton") && shots.Tap(scene, "DailyScreen/leaderboardButton")) {
    device.engine.RunFor(1.0);
    GameObject* root = device.engine.Find(scene);
    auto* board = root != nullptr ? root->GetComponentInChildren<DailyLeaderboardController>(true) : nullptr;
    if (board != nullptr) {
      shots.Tap(scene, "friendTab");
      board->LoadLeaderboard(FriendRows(500), Difficulty::Medium);
      if (ScrollView* list = board->containerScrollRect.Get()) list->SetScrollOffset({0, 2000});
      shots.Take("daily_leaderboard_friends");
    }
  }
}

void LoginShots(SdlPlatform& window, const std::filesystem::path& folder) {
  PlayerDevice device(false);
  BuildLoginScene(device.engine, device.preferences);
  Shots shots(window, device.engine, folder);
  shots.Take("register");
}

}  // namespace
}  // namespace zr

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
    std::fprintf(stderr, "usage: menu_shots WIDTHxHEIGHT FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  auto window = zr::OpenWindow(width, height);
  if (!window) {
    std::fprintf(stderr, "no SDL window\n");
    return 1;
  }
  zr::LoginShots(*window, argv[2]);
  zr::MainMenuShots(*window, argv[2]);
  return 0;
}
