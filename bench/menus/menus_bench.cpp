// The menus on SDL's offscreen driver (or the one SDL_VIDEODRIVER names; a
// software renderer here unless SDL_RENDER_DRIVER says otherwise, so these
// are worst-case figures), in a 540 x 960 window, on the main thread:
// - a friends leaderboard of 500 rows handed to its panel, until the list is
//   built and laid out;
// - one frame while that list scrolls (a wheel notch a frame): the engine's
//   step and the drawing (the goal is under 4 ms);
// - the main menu's first frame after the loading cover: the scene built
//   from the real services of a signed-up player, its first step and its
//   first drawing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "app/theme_looks.h"
#include "common/layout/layout.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/leaderboard_panel.h"
#include "menus/main_menu_controller.h"
#include "menus/main_menu_scene.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/memory_document_store.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_local_notifications.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/recording_web_links.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/scripted_identity_provider.h"
#include "platform/testing/seeded_random.h"
#include "shell/player_sign_up.h"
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
// the step and the drawing; arg 2: the same panel with no rows, redrawn
// every frame, for what the window costs without the list.
void BM_ScrollFriendsLeaderboard(benchmark::State& state) {
  auto window = OpenWindow();
  if (!window) {
    state.SkipWithError("no SDL window");
    return;
  }
  const bool draw = state.range(0) != 0;
  const bool rows = state.range(0) != 2;
  LeaderboardScreen screen;
  if (rows) screen.panel->LoadLeaderboard(FriendRows(), Difficulty::Medium);
  screen.engine.Step();
  window->Draw(screen.engine);
  ScrollView& view = *screen.panel->containerScrollRect;
  float offset = 0;
  for (auto _ : state) {
    offset += ScrollView::WheelStep;
    if (offset > view.MaxScrollOffset().y) offset = 0;
    view.SetScrollOffset({0, offset});
    screen.engine.Step();
    if (!draw) continue;
    window->RequestRepaint();
    window->Draw(screen.engine);
  }
  state.counters["rows"] = static_cast<double>(screen.panel->parentTrans->ChildCount());
}
BENCHMARK(BM_ScrollFriendsLeaderboard)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("step_draw_empty")
    ->Unit(benchmark::kMillisecond);

// A signed-up player's device, with the real services on the memory store
// and the doubles.
struct PlayerDevice {
  FakeClock clock;
  MemoryPreferences preferences;
  SeededRandom random{5};
  RecordingAudioOutput audio;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screenCapture;
  RecordingWebLinks webLinks;
  ScriptedAdvertMediation adverts;
  RecordingLocalNotifications notifications;
  ScriptedIdentityProvider facebook{IdentityProviderKind::Facebook, "Facebook"};
  ScriptedIdentityProvider apple{IdentityProviderKind::Apple, "Sign in with Apple"};
  ScriptedIdentityProvider googlePlay{IdentityProviderKind::PlayGames, "Google Play Games"};
  VirtualFrameClock frames{60};
  Engine engine{frames};
  std::unique_ptr<MemoryDocumentStore> store = std::make_unique<MemoryDocumentStore>(engine.MainThread());
  GamePlatform platform{*store, preferences, clock, random, audio, clipboard, shareSheet, screenCapture,
                        webLinks, adverts, notifications, facebook, apple, googlePlay, DefaultGameSettings(), AudioAssets{},
                        {}, "CRANE\nPLANET\n", "CRANE\nPLANET\nSLATE\n", DigitGrouping{}};
  GameServices services = CreateGameServices(engine, platform);

  PlayerDevice() {
    engine.RunFrames(1);
    int loads = 0;
    SignUpNewPlayer("Sixteen Chars Ab", [&loads] { ++loads; }, {});
    for (int frame = 0; frame < 600 && loads < 3; ++frame) engine.Step();
  }
};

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
