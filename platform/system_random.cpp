/*
 * Draws uniform integers; SystemRandom lends its own engine to DrawInRange, so each draw moves
 * that engine on.
 */
#include "platform/system_random.h"

namespace zr {

int DrawInRange(std::mt19937& engine, int minInclusive, int maxExclusive) {
  // The distribution needs ordered bounds, so [3, 3) returns 3 without drawing.
  if (maxExclusive <= minInclusive) return minInclusive;
  // maxExclusive > minInclusive, so maxExclusive - 1 cannot overflow.
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(engine);
}

SystemRandom::SystemRandom() : _engine(std::random_device{}()) {}

int SystemRandom::Range(int minInclusive, int maxExclusive) {
  return DrawInRange(_engine, minInclusive, maxExclusive);
}

}  // namespace zr
