#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/clock.h"
#include "platform/store/record.h"

namespace zr {

// One finished daily. "DayPlayed" is the instant the local date of the
// round's end began (its local midnight, through the clock), so "played
// today" is an exact comparison with today's local midnight.
struct DailyEntry {
  std::string Word;
  std::int32_t Tries = 0;
  bool Correct = false;
  UtcTime DayPlayed{};

  static constexpr auto Fields() {
    return std::tuple{Field("Word", &DailyEntry::Word), Field("Tries", &DailyEntry::Tries),
                      Field("Correct", &DailyEntry::Correct), Field("DayPlayed", &DailyEntry::DayPlayed)};
  }

  bool operator==(const DailyEntry&) const = default;
};

}  // namespace zr
