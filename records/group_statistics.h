#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/entry_tally.h"

namespace zr {

// The keyed statistics the daily and challenge screens and popups read. Each
// member is named exactly as its key, so `info.winperc` is the value under
// "winperc". Texts are plain decimal digits.

// The keys "plays", "winperc", "streak", "max", "tries", "correctAmount".
struct DailyStatistics {
  std::string plays;
  std::string winperc;
  std::string streak;
  std::string max;
  std::array<float, 6> tries{};                // bar lengths for 1..6 guesses; the fullest is 1
  std::array<std::int32_t, 6> correctAmount{};  // won dailies solved in 1..6 guesses

  bool operator==(const DailyStatistics&) const = default;
};

// The keys "finishedRuns", "current", "best", "tries", "correctAmount". The
// distribution covers the run under way only.
struct ChallengeStatistics {
  std::int32_t finishedRuns = 0;  // a number; readers format it
  std::string current;
  std::string best;
  std::array<float, 6> tries{};
  std::array<std::int32_t, 6> correctAmount{};

  bool operator==(const ChallengeStatistics&) const = default;
};

// Counts of solved words by guesses used, 1 to 6; other counts fall in no bucket.
class GuessCounts {
 public:
  void Add(std::int32_t tries);
  // The won entries of a tally, by their guesses.
  void Add(const EntryTally& tally);

  const std::array<std::int32_t, 6>& Counts() const { return _counts; }
  // Each count divided by the largest, not-a-number (no solved words) as 0.
  std::array<float, 6> RelativeBars() const;

 private:
  std::array<std::int32_t, 6> _counts{};
};

}  // namespace zr
