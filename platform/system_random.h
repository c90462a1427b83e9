#pragma once

#include <random>

#include "platform/random.h"

namespace zr {

// Uniform over [minInclusive, maxExclusive) from `engine`; minInclusive for an
// empty range. Shared by every Mersenne-twister backend.
int DrawInRange(std::mt19937& engine, int minInclusive, int maxExclusive);

// The game's random numbers: a Mersenne twister seeded from the OS.
class SystemRandom : public Random {
 public:
  SystemRandom();

  int Range(int minInclusive, int maxExclusive) override;

 private:
  std::mt19937 _engine;
};

}  // namespace zr
