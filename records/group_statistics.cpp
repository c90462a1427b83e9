/*
 * Sorts solved words into six buckets and scales them into bar lengths relative to the fullest
 * bucket.
 */
#include "records/group_statistics.h"

#include <algorithm>

#include "common/generic_utility.h"

namespace zr {

void GuessCounts::Add(std::int32_t tries) {
  if (tries >= 1 && tries <= 6) ++_counts[static_cast<std::size_t>(tries - 1)];
}

void GuessCounts::Add(const EntryTally& tally) {
  // The tally's list may be shorter than six, so the shorter length ends the loop.
  for (std::size_t i = 0; i < _counts.size() && i < tally.CorrectByTries.size(); ++i) {
    _counts[i] += tally.CorrectByTries[i];
  }
}

std::array<float, 6> GuessCounts::RelativeBars() const {
  // Counts of 0, 2, 4, 1, 0, 0 give bars of 0, 0.5, 1, 0.25, 0, 0.
  const float largest = static_cast<float>(*std::max_element(_counts.begin(), _counts.end()));
  std::array<float, 6> bars{};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // With no solved words this is 0 / 0: the bars are then all empty.
    bars[i] = GenericUtility::ConvertFloatNaNToZero(static_cast<float>(_counts[i]) / largest);
  }
  return bars;
}

}  // namespace zr
