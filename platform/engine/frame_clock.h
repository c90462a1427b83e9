#pragma once

#include <chrono>
#include <cstdint>

namespace zr {

// The one clock that drives frames. The engine asks it once per frame for the
// real time at which that frame begins, in microseconds from any fixed origin;
// the values must never decrease.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual std::int64_t BeginFrameMicros() = 0;
  // The spacing of frames when the engine is run "for" a duration
  // (Engine::RunFor); real clocks report their target frame length.
  virtual std::int64_t FrameStepMicros() const = 0;
};

// The application's clock: std::chrono::steady_clock. It does not pace frames;
// the backend does (vsync or a sleep).
class RealFrameClock final : public FrameClock {
 public:
  std::int64_t BeginFrameMicros() override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  }
  std::int64_t FrameStepMicros() const override { return 16'667; }
};

// The tests' clock: every frame begins exactly one step after the previous
// one; the first frame begins at 0. Nothing sleeps. A test may stretch the
// next frame (Delay) to play a hitch.
class VirtualFrameClock final : public FrameClock {
 public:
  // 60 frames per second unless told otherwise: a step of 16'667 us.
  explicit VirtualFrameClock(int framesPerSecond = 60) { SetFramesPerSecond(framesPerSecond); }

  // The step is rounded to whole microseconds: 60 fps -> 16'667 us,
  // 100 fps -> 10'000 us. Takes effect from the next frame.
  void SetFramesPerSecond(int framesPerSecond) {
    _step = framesPerSecond > 0 ? (1'000'000 + framesPerSecond / 2) / framesPerSecond : 16'667;
  }
  void SetFrameStepMicros(std::int64_t step) { _step = step > 0 ? step : 1; }
  // The next frame begins this much later than one step.
  void Delay(std::int64_t micros) { _extra += micros > 0 ? micros : 0; }

  std::int64_t BeginFrameMicros() override {
    if (_started) _now += _step + _extra;
    _started = true;
    _extra = 0;
    return _now;
  }
  std::int64_t FrameStepMicros() const override { return _step; }

 private:
  std::int64_t _now = 0;
  std::int64_t _step = 16'667;
  std::int64_t _extra = 0;
  bool _started = false;
};

}  // namespace zr
