#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/store/record.h"
#include "records/daily_entry.h"
#include "records/entry_tally.h"

namespace zr {

// One difficulty's dailies. "CurrentStreak" counts the won dailies at the end
// of the history; "BestStreak" is the longest such run ever. "TotalCorrect"
// is written as 0 at creation and carried through unchanged. The history is
// "EarlierEntries" (the tally of the oldest dailies, trimmed from the list)
// followed by "DailyEntries" (the newest, see record_history.h).
struct DailyGroup {
  std::int32_t CurrentStreak = 0;
  std::int32_t BestStreak = 0;
  std::int32_t TotalCorrect = 0;
  std::vector<DailyEntry> DailyEntries;  // oldest first, appended, trimmed at the front
  EntryTally EarlierEntries;

  static constexpr auto Fields() {
    return std::tuple{Field("CurrentStreak", &DailyGroup::CurrentStreak),
                      Field("BestStreak", &DailyGroup::BestStreak),
                      Field("TotalCorrect", &DailyGroup::TotalCorrect),
                      Field("DailyEntries", &DailyGroup::DailyEntries),
                      Field("EarlierEntries", &DailyGroup::EarlierEntries)};
  }

  bool operator==(const DailyGroup&) const = default;
};

}  // namespace zr
