#pragma once

#include <cstdint>
#include <random>

#include "platform/random.h"

namespace zr {

// The game's generator with a chosen seed: the same seed gives the same
// sequence, so a test can replay a draw.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : _engine(seed) {}

  int Range(int minInclusive, int maxExclusive) override;

 private:
  std::mt19937 _engine;
};

}  // namespace zr
