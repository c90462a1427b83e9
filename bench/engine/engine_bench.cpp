// One engine frame on a screen-sized scene: 1,000 objects (a canvas of 10
// panels x 10 rows x 10 tiles minus the containers' share), every tile with
// an updating component and an image, 100 sequences running (half waking
// every frame, half on short timed waits), and a few tweens. Also the cost of
// one pointer hit test over that tree.

#include <benchmark/benchmark.h>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace zr {
namespace {

// Stands for a game component's per-frame work.
class Ticker : public Component {
 public:
  void Update() override { _ticks += engine().DeltaTimeMicros() + 1; }
  std::int64_t Ticks() const { return _ticks; }

 private:
  std::int64_t _ticks = 0;
};

class Pulser : public Component {
 public:
  explicit Pulser(bool everyFrame) : _everyFrame(everyFrame) {}
  void Start() override { StartSequence(Pulse()); }

 private:
  Task Pulse() {
    for (;;) {
      if (_everyFrame) {
        co_await NextFrame();
      } else {
        co_await Wait(0.05);
      }
      ++_pulses;
    }
  }
  bool _everyFrame;
  std::int64_t _pulses = 0;
};

struct Scene {
  VirtualFrameClock clock;
  Engine engine{clock};
  std::size_t objects = 0;

  Scene(int sequences) {
    GameObject& root = Make("canvas", nullptr);
    root.AddComponent<Canvas>();
    int started = 0;
    for (int p = 0; p < 10 && objects < 1000; ++p) {
      GameObject& panel = Make("panel", &root);
      for (int r = 0; r < 10 && objects < 1000; ++r) {
        GameObject& row = Make("row", &panel);
        row.rectTransform().SetPosition({0, static_cast<float>(r * 120 - 540)});
        for (int t = 0; t < 10 && objects < 1000; ++t) {
          GameObject& tile = Make("tile", &row);
          tile.rectTransform().SetPosition({static_cast<float>(t * 110 - 495), 0});
          tile.AddComponent<Image>("tile");
          tile.AddComponent<Ticker>();
          if (started < sequences) tile.AddComponent<Pulser>(started++ % 2 == 0);
        }
      }
    }
    for (GameObject* panel : root.Children()) {
      engine.Tweens().Play(ScaleTo(panel->rectTransform(), {1.1f, 1.1f}, 1000.0));
    }
    engine.RunFrames(2);  // every Start has run
  }

  GameObject& Make(const char* name, GameObject* parent) {
    ++objects;
    return engine.CreateObject(name, parent);
  }
};

void BM_Frame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.engine.Step();
  state.counters["objects"] = static_cast<double>(scene.objects);
  state.counters["sequences"] = static_cast<double>(scene.engine.Sequences().RunningCount());
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Scene scene(0);
  Vec2 point{540, 960};
  for (auto _ : state) benchmark::DoNotOptimize(scene.engine.Events().Raycast(point));
  state.counters["objects"] = static_cast<double>(scene.objects);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zr

BENCHMARK_MAIN();
