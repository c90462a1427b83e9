#include "platform/engine/particle_burst.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace zr {

namespace {
// Different seeds for successive bursts, the same sequence every run, so
// tests and screenshots repeat.
std::uint32_t NextSeed() {
  static std::uint32_t state = 0x9E3779B9u;
  state = state * 1664525u + 1013904223u;
  return state;
}
}  // namespace

ParticleBurst::ParticleBurst(int count, double lifetime, Color color)
    : _count(std::max(0, count)), _lifetime(SecondsToMicros(lifetime)), _color(color), _seed(NextSeed()) {}

float ParticleBurst::Progress() const {
  if (_lifetime <= 0) return 1;
  return std::min(1.0f, static_cast<float>(static_cast<double>(_elapsed) / static_cast<double>(_lifetime)));
}

void ParticleBurst::Awake() { SetWantsFrames(true); }

void ParticleBurst::Update() {
  std::int64_t delta = engine().DeltaTimeMicros();
  _elapsed += delta;
  if (delta != 0) MarkDrawnChanged();
  if (_elapsed >= _lifetime) Destroy(gameObject());
}

}  // namespace zr
