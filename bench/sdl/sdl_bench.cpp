// Drawing a full 1080 x 1920 screen on SDL's offscreen driver (or the one
// SDL_VIDEODRIVER names, x11 under Xvfb say; OpenGL on Mesa's software
// rasteriser here unless SDL_RENDER_DRIVER says otherwise, so
// these are worst-case figures): a board of 150 objects with text, its labels
// unchanged or all rewritten every frame; the cost of an idle frame that
// draws nothing; and how many frames the real loop runs in a second while
// idle and while a tween plays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/sdl/sdl_platform.h"

namespace zr {
namespace {

std::unique_ptr<SdlPlatform> OpenHeadless() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // unless the caller picked a driver (x11 under Xvfb)
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlPlatformOptions options;
  options.hidden = true;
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

// A play screen: background, header, a 6 x 5 grid of lettered tiles and a
// 26-key keyboard with labels: 151 objects, 64 of them text.
std::vector<TextLabel*> BuildBoard(Engine& engine) {
  std::vector<TextLabel*> labels;
  GameObject& root = engine.CreateObject("screen");
  root.AddComponent<Canvas>();
  root.AddComponent<Image>("background", Color{240, 236, 228, 255});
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
  return labels;
}

void BM_DrawBoard(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  VirtualFrameClock clock;
  Engine engine(clock);
  std::vector<TextLabel*> labels = BuildBoard(engine);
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

// An idle frame: the tree is walked for its signature and nothing is drawn.
void BM_UnchangedFrame(benchmark::State& state) {
  auto platform = OpenHeadless();
  if (!platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  VirtualFrameClock clock;
  Engine engine(clock);
  BuildBoard(engine);
  engine.Step();
  platform->Draw(engine);
  for (auto _ : state) platform->Draw(engine);
  state.counters["frames_drawn"] = static_cast<double>(platform->FramesDrawn());
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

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
    BuildBoard(engine);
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
