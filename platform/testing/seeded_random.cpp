/*
 * Draws through DrawInRange, with the engine state kept in this object.
 */
#include "platform/testing/seeded_random.h"

#include "platform/system_random.h"

namespace zr {

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  return DrawInRange(_engine, minInclusive, maxExclusive);
}

}  // namespace zr
