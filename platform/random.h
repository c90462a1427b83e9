#pragma once

namespace zr {

// Uniform random integers. Backends: a seeded engine for the game, a seedable
// double for tests.
class Random {
 public:
  virtual ~Random() = default;

  // Uniform over [minInclusive, maxExclusive). An empty range returns minInclusive.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

}  // namespace zr
