// The menus on SDL's offscreen driver (or the one SDL_VIDEODRIVER names; a
// software renderer here unless SDL_RENDER_DRIVER says otherwise, so these
// are worst-case figures), in a 540 x 960 window, on the main thread:
// - a friends leaderboard of 500 rows handed to its panel, until the list is
//   built and laid out;
// - one frame while that list scrolls (a wheel notch a frame): the engine's
//   step and the drawing, the whole frame redrawn (the old path) beside the
//   kept frame, where only the list's changed rectangle is drawn again (the
//   goal is under 4 ms);
// - one Tab press over that panel (the keyboard's focus moved on);
// - the main menu's first frame after the loading cover: the scene built
//   from the real services of a signed-up player, its first step and its
//   first drawing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/theme_looks.h"
#include "bench/menus/player_device.h"
#include "common/layout/layout.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/leaderboard_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/main_menu_scene.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_platform.h"
#include "shop/theme_utility.h"

namespace zr {
namespace {

constexpr int kFriends = 500;

std::unique_ptr<SdlPlatform> OpenWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // unless the caller picked a driver (x11 under Xvfb)
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlPlatformOptions options;
  options.hidden = true;
  options.windowWidth = 540;
  options.windowHeight = 960;
  options.assetsFolder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets";
  return SdlPlatform::Open(options);
}

// The rows a friends view of 500 friends and the player delivers, best first.
std::vector<DailyLeaderboardEntry> FriendRows() {
  std::vector<DailyLeaderboardEntry> rows;
  for (int i = 0; i <= kFriends; ++i) {
    rows.push_back({"Friend number " + std::to_string(i), 1000 - i, 1 + i % 8});
  }
  return rows;
}

// A leaderboard panel, open, on a screen of its own.
struct LeaderboardScreen {
  VirtualFrameClock clock{60};
  Engine engine{clock};
  DailyLeaderboardController* panel = nullptr;

  LeaderboardScreen() {
    GameObject& root = engine.CreateObject("Screen");
    root.AddComponent<Canvas>();
    panel = &BuildDailyLeaderboardPanel(ui::AddLayer(root, "MenuLayer"), {});
    panel->OpenLeaderboard(Difficulty::Medium);
    engine.RunFor(0.5);  // the panel slides in
  }
};

void BM_LoadFriendsLeaderboard(benchmark::State& state) {
  LeaderboardScreen screen;
  const std::vector<DailyLeaderboardEntry> rows = FriendRows();
  for (auto _ : state) {
    screen.panel->LoadLeaderboard(rows, Difficulty::Medium);
    screen.engine.Step();
    state.PauseTiming();
    screen.panel->ClearLeaderboard();
    screen.engine.Step();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_LoadFriendsLeaderboard)->Unit(benchmark::kMillisecond);

// Arg 0: the engine's step alone (layout, scroll view, components); arg 1:
// the step and the whole frame redrawn (the old path); arg 2: the same panel
// with no rows, redrawn every frame, for what the window costs without the
// list; arg 3: the step and the kept frame, drawing only what changed, as
// the game's loop does.
void BM_ScrollFriendsLeaderboard(benchmark::State& state) {
  auto window = OpenWindow();
  if (!window) {
    state.SkipWithError("no SDL window");
    return;
  }
  const bool draw = state.range(0) != 0;
  const bool rows = state.range(0) != 2;
  const bool whole = state.range(0) != 3;
  LeaderboardScreen screen;
  if (rows) screen.panel->LoadLeaderboard(FriendRows(), Difficulty::Medium);
  screen.engine.Step();
  window->Draw(screen.engine);
  ScrollView& view = *screen.panel->containerScrollRect;
  float offset = 0;
  double drawn = 0;
  for (auto _ : state) {
    offset += ScrollView::WheelStep;
    if (offset > view.MaxScrollOffset().y) offset = 0;
    view.SetScrollOffset({0, offset});
    screen.engine.Step();
    if (!draw) continue;
    if (whole) window->RequestRepaint();
    window->Draw(screen.engine);
    for (const SDL_Rect& area : window->LastDrawnAreas()) drawn += static_cast<double>(area.w) * area.h;
  }
  state.counters["drawn_share"] = drawn / (540.0 * 960.0) / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(screen.panel->parentTrans->ChildCount());
}
BENCHMARK(BM_ScrollFriendsLeaderboard)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("step_whole_empty_kept")
    ->Unit(benchmark::kMillisecond);

// One Tab press over the panel of 500 rows: the buttons a tap could reach
// found, the focus moved on and its ring placed (the engine's step).
void BM_TabOverFriendsLeaderboard(benchmark::State& state) {
  LeaderboardScreen screen;
  screen.panel->LoadLeaderboard(FriendRows(), Difficulty::Medium);
  screen.engine.Step();
  for (auto _ : state) {
    screen.engine.Keys().Publish({KeyKind::Tab, 0});
    screen.engine.Step();
  }
  state.counters["buttons"] = static_cast<double>(screen.engine.Focus().Focusable().size());
}
BENCHMARK(BM_TabOverFriendsLeaderboard)->Unit(benchmark::kMillisecond);

void BM_MainMenuFirstFrame(benchmark::State& state) {
  auto window = OpenWindow();
  if (!window) {
    state.SkipWithError("no SDL window");
    return;
  }
  PlayerDevice device;
  RegisterThemeLooks(window->Sprites(), ThemeUtility::Instance->allThemes());
  const GameSettings& settings = device.platform.settings;
  const MainMenuDevices menus{device.preferences, device.clock, Board::Tiles, &device.webLinks,
                              settings.privacyPolicyLink, settings.termsLink, settings.gameWebLink};
  for (auto _ : state) {
    MainMenuController& menu = BuildMainMenuScene(device.engine, menus);
    device.engine.Step();
    window->RequestRepaint();
    window->Draw(device.engine);
    state.PauseTiming();
    Destroy(menu.gameObject());
    device.engine.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zr

BENCHMARK_MAIN();
