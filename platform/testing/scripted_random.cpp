/*
 * Serves draws from a queue and checks each against the range asked for.
 */
#include "platform/testing/scripted_random.h"

#include <gtest/gtest.h>

namespace zr {

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
  _requests.push_back({minInclusive, maxExclusive});
  if (_queued.empty()) {
    ADD_FAILURE() << "ScriptedRandom: Range(" << minInclusive << ", " << maxExclusive
                  << ") was called with no value queued.";
    // ADD_FAILURE marks the test failed but doesn't stop it, so the caller still needs a value.
    return minInclusive;
  }
  const int value = _queued.front();
  _queued.pop_front();
  // An empty or reversed range accepts only its minimum: Range(3, 3) takes a queued 3. A rejected
  // value has already left the queue.
  const bool inRange = maxExclusive <= minInclusive ? value == minInclusive
                                                    : value >= minInclusive && value < maxExclusive;
  if (!inRange) {
    ADD_FAILURE() << "ScriptedRandom: queued " << value << " lies outside Range(" << minInclusive
                  << ", " << maxExclusive << ").";
    return minInclusive;
  }
  return value;
}

}  // namespace zr
