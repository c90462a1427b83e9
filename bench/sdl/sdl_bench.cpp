// Drawing a 1080 x 1920 screen on SDL's offscreen driver (or the one
// SDL_VIDEODRIVER names, x11 under Xvfb say) with the renderer the game
// picks (SDL_RENDER_DRIVER names one: software, opengl): a board of 150
// objects with text.
// - BM_TileFlip, BM_GuessFlight: one main-thread frame (input, engine step,
//   drawing, showing) while one tile turns over, or a guess of five tiles
//   flies up the board: what drawing only the changes costs.
// - BM_DrawBoard: the whole board drawn every frame, labels unchanged or all
//   rewritten: what each frame cost before.
// - BM_UnchangedFrame: a frame with nothing to draw.
// - BM_RedrawCheck: finding what changed, per object of the tree.
// - BM_Background: a full-screen gradient against a plain fill.
// - BM_LoopFramesPerSecond: how many frames the real loop runs in a second
//   while idle and while a tween plays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/sdl/drawn_tree.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/text_renderer.h"

namespace zr {
namespace {

std::unique_ptr<SdlPlatform> OpenHeadless() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // unless the caller picked a driver (x11 under Xvfb)
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlPlatformOptions options;
  // A real window is shown, so that presenting costs what it costs.
  options.hidden = std::string_view(std::getenv("SDL_VIDEODRIVER")) == "offscreen";
  options.windowWidth = 1080;
  options.windowHeight = 1920;
  options.assetsFolder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets";
  return SdlPlatform::Open(options);
}

GameObject& Box(Engine& engine, GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                const std::string& sprite, Color color) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.rectTransform().SetPosition(position);
  object.rectTransform().SetSize(size);
  object.AddComponent<Image>(sprite, color);
  return object;
}

struct Board {
  std::vector<TextLabel*> labels;
  std::vector<GameObject*> tiles;  // row by row
  std::size_t objects = 0;
};

// A play screen: a gradient background, header, a 6 x 5 grid of lettered
// tiles and a 26-key keyboard with labels: 151 objects, 64 of them text.
Board BuildBoard(Engine& engine, SdlPlatform& platform) {
  Board built;
  std::vector<TextLabel*>& labels = built.labels;
  platform.Sprites().SetStyle("bench_background", {SpriteShape::Rectangle, {250, 236, 210, 255},
                                                   Color{200, 214, 240, 255}, std::nullopt, 0});
  GameObject& root = engine.CreateObject("screen");
  root.AddComponent<Canvas>();
  root.AddComponent<Image>("bench_background", Color{255, 255, 255, 255});
  GameObject& header = Box(engine, root, "header", {0, -860}, {1080, 200}, "bar", {60, 60, 70, 255});
  for (int i = 0; i < 3; ++i) {
    GameObject& text = engine.CreateObject("title" + std::to_string(i), &header);
    text.rectTransform().SetPosition({-360.0f + 360.0f * static_cast<float>(i), 0});
    text.rectTransform().SetSize({340, 120});
    labels.push_back(&text.AddComponent<TextLabel>("COINS 1,250", 44, Color{255, 255, 255, 255}));
  }
  GameObject& board = Box(engine, root, "board", {0, -250}, {900, 1060}, "panel", {210, 204, 190, 255});
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 5; ++column) {
      Vec2 at{-340.0f + 170.0f * static_cast<float>(column), -425.0f + 170.0f * static_cast<float>(row)};
      GameObject& tile = Box(engine, board, "tile", at, {150, 150}, "tile", {36, 255, 65, 255});
      built.tiles.push_back(&tile);
      GameObject& letter = engine.CreateObject("letter", &tile);
      letter.rectTransform().SetSize({150, 150});
      labels.push_back(&letter.AddComponent<TextLabel>(std::string(1, static_cast<char>('A' + (row * 5 + column) % 26)), 90));
    }
  }
  GameObject& keyboard = Box(engine, root, "keyboard", {0, 650}, {1060, 420}, "panel", {200, 200, 205, 255});
  for (int key = 0; key < 26; ++key) {
    int row = key / 10, column = key % 10;
    Vec2 at{-477.0f + 106.0f * static_cast<float>(column), -130.0f + 130.0f * static_cast<float>(row)};
    GameObject& button = Box(engine, keyboard, "key", at, {96, 120}, "key", {250, 250, 250, 255});
    GameObject& letter = engine.CreateObject("letter", &button);
    letter.rectTransform().SetSize({96, 120});
    labels.push_back(&letter.AddComponent<TextLabel>(std::string(1, static_cast<char>('A' + key)), 56));
  }
  built.objects = 1 + 1 + 3 + 1 + 60 + 1 + 52;
  return built;
}

void NameRenderer(benchmark::State& state, const SdlPlatform& platform) { state.SetLabel(platform.RendererName()); }

// One frame of the real loop on the virtual clock, `change` applied first.
template <class Change>
void RunFrames(benchmark::State& state, Change change) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  NameRenderer(state, *platform);
  VirtualFrameClock clock;
  Engine engine(clock);
  Board board = BuildBoard(engine, *platform);
  platform->RunFrame(engine);  // shapes and fonts are made once, on the first frame
  int frame = 0;
  double drawn = 0;
  for (auto _ : state) {
    change(board, ++frame);
    platform->RunFrame(engine);
    for (const SDL_Rect& area : platform->LastDrawnAreas()) drawn += static_cast<double>(area.w) * area.h;
  }
  state.counters["drawn_share"] = drawn / (1080.0 * 1920.0) / static_cast<double>(state.iterations());
}

// A turn over takes 0.35 s: 21 frames from full height to nothing and back.
float FlipHeight(int frame) { return std::abs(std::cos(static_cast<float>(frame % 21) / 21 * 3.14159f)); }

void BM_TileFlip(benchmark::State& state) {
  RunFrames(state, [](Board& board, int frame) {
    GameObject& tile = *board.tiles[27];
    tile.rectTransform().SetScale(Vec2{1, FlipHeight(frame)});
    if (frame % 21 == 10) tile.GetComponent<Image>()->SetColor(frame % 2 == 0 ? Color{36, 255, 65, 255} : Color{240, 200, 40, 255});
  });
}
BENCHMARK(BM_TileFlip)->Unit(benchmark::kMillisecond);

// The last row's five tiles rise to the first row's place and back, 2 s each way.
void BM_GuessFlight(benchmark::State& state) {
  RunFrames(state, [](Board& board, int frame) {
    float t = static_cast<float>(frame % 240) / 120;
    float rise = t <= 1 ? t : 2 - t;
    for (int column = 0; column < 5; ++column) {
      GameObject& tile = *board.tiles[25 + static_cast<std::size_t>(column)];
      tile.rectTransform().SetPosition({-340.0f + 170.0f * static_cast<float>(column), 425 - 850 * rise});
      tile.rectTransform().SetScale(1 - 0.3f * rise);
    }
  });
}
BENCHMARK(BM_GuessFlight)->Unit(benchmark::kMillisecond);

void BM_DrawBoard(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  NameRenderer(state, *platform);
  VirtualFrameClock clock;
  Engine engine(clock);
  std::vector<TextLabel*> labels = BuildBoard(engine, *platform).labels;
  bool rewrite = state.range(0) != 0;
  engine.Step();
  platform->Draw(engine);  // shapes and fonts are made once, on the first frame
  int frame = 0;
  for (auto _ : state) {
    if (rewrite) {
      ++frame;
      for (TextLabel* label : labels) label->SetText(std::to_string(frame % 1000));
    }
    platform->RequestRepaint();
    platform->Draw(engine);
  }
}
BENCHMARK(BM_DrawBoard)->Arg(0)->Arg(1)->ArgName("rewrite_text")->Unit(benchmark::kMillisecond);

// An idle frame: nothing changed, so nothing is walked or drawn.
void BM_UnchangedFrame(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  NameRenderer(state, *platform);
  VirtualFrameClock clock;
  Engine engine(clock);
  BuildBoard(engine, *platform);
  engine.Step();
  platform->Draw(engine);
  for (auto _ : state) platform->Draw(engine);
  state.counters["frames_drawn"] = static_cast<double>(platform->FramesDrawn());
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// Finding what changed: the whole tree compared with the previous frame's,
// one tile moved, on 1 or 10 boards stacked (screens: 1, 10). per_object is
// the time for each object of the tree.
void BM_RedrawCheck(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  VirtualFrameClock clock;
  Engine engine(clock);
  Board board = BuildBoard(engine, *platform);
  for (int more = 1; more < state.range(0); ++more) board.objects += BuildBoard(engine, *platform).objects;
  engine.Step();
  TextRenderer text(platform->Renderer(), TextRenderer::FontCandidates());
  DrawnTree tree(text);
  FrameDamage damage;
  CanvasView view = CanvasView::Fit(1080, 1920);
  damage.Reset(1080, 1920);
  tree.Build(engine, view, damage);
  int frame = 0;
  for (auto _ : state) {
    board.tiles[12]->rectTransform().SetPosition({0, static_cast<float>(++frame % 50)});
    damage.Reset(1080, 1920);
    tree.Build(engine, view, damage);
    benchmark::DoNotOptimize(damage.Rects().size());
  }
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(board.objects),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RedrawCheck)->Arg(1)->Arg(10)->ArgName("screens")->Unit(benchmark::kMicrosecond);

// The whole screen's background drawn again: a vertical gradient (gradient:1)
// against a plain fill (gradient:0).
void BM_Background(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  NameRenderer(state, *platform);
  platform->Sprites().SetStyle("bench_gradient", {SpriteShape::Rectangle, {250, 236, 210, 255},
                                                  Color{200, 214, 240, 255}, std::nullopt, 0});
  VirtualFrameClock clock;
  Engine engine(clock);
  GameObject& root = engine.CreateObject("screen");
  root.AddComponent<Canvas>();
  root.AddComponent<Image>(state.range(0) != 0 ? "bench_gradient" : "", Color{255, 255, 255, 255});
  engine.Step();
  platform->Draw(engine);
  for (auto _ : state) {
    platform->RequestRepaint();
    platform->Draw(engine);
  }
}
BENCHMARK(BM_Background)->Arg(0)->Arg(1)->ArgName("gradient")->Unit(benchmark::kMillisecond);

// Stops the real loop after a second of real time.
class QuitAfter : public Component {
 public:
  explicit QuitAfter(int& frames) : _frames(frames) {}
  void Update() override {
    ++_frames;
    if (engine().RealTime() >= 1.0) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }

 private:
  int& _frames;
};

void BM_LoopFramesPerSecond(benchmark::State& state) {
  bool moving = state.range(0) != 0;
  for (auto _ : state) {
    auto platform = OpenHeadless();
    if (!platform) {
      state.SkipWithError("no SDL window");
      return;
    }
    RealFrameClock clock;
    Engine engine(clock);
    BuildBoard(engine, *platform);
    int frames = 0;
    GameObject& probe = engine.CreateObject("probe");
    probe.AddComponent<QuitAfter>(frames);
    if (moving) engine.Tweens().Play(MoveTo(probe.rectTransform(), {500, 500}, 10.0));
    platform->Run(engine);
    state.counters["frames_per_second"] = frames;
    state.counters["drawn_per_second"] = static_cast<double>(platform->FramesDrawn());
  }
}
BENCHMARK(BM_LoopFramesPerSecond)->Arg(0)->Arg(1)->ArgName("tween_playing")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zr

BENCHMARK_MAIN();
