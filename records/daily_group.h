#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/store/record.h"
#include "records/daily_entry.h"

namespace zr {

// One difficulty's dailies. "CurrentStreak" counts the won entries at the end
// of "DailyEntries"; "BestStreak" is the longest such run ever. "TotalCorrect"
// is written as 0 at creation and carried through unchanged.
struct DailyGroup {
  std::int32_t CurrentStreak = 0;
  std::int32_t BestStreak = 0;
  std::int32_t TotalCorrect = 0;
  std::vector<DailyEntry> DailyEntries;  // oldest first, only ever appended

  static constexpr auto Fields() {
    return std::tuple{Field("CurrentStreak", &DailyGroup::CurrentStreak),
                      Field("BestStreak", &DailyGroup::BestStreak),
                      Field("TotalCorrect", &DailyGroup::TotalCorrect),
                      Field("DailyEntries", &DailyGroup::DailyEntries)};
  }

  bool operator==(const DailyGroup&) const = default;
};

}  // namespace zr
