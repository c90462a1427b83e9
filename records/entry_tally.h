#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/store/record.h"

namespace zr {

// What the entries trimmed from the front of a stored list added up to, so
// that the statistics stay exact while the document keeps only the newest
// entries (see record_history.h). A document written before lists were
// trimmed has no tally: every count reads as 0.
struct EntryTally {
  std::int32_t Entries = 0;                  // how many were trimmed
  std::int32_t Correct = 0;                  // how many of those were won
  std::vector<std::int32_t> CorrectByTries;  // won in 1, 2, ... 6 guesses; a missing count is 0

  static constexpr auto Fields() {
    return std::tuple{Field("Entries", &EntryTally::Entries), Field("Correct", &EntryTally::Correct),
                      Field("CorrectByTries", &EntryTally::CorrectByTries)};
  }

  bool operator==(const EntryTally&) const = default;
};

}  // namespace zr
