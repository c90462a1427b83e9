#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/store/record.h"
#include "records/challenge_entry.h"
#include "records/entry_tally.h"

namespace zr {

// One difficulty's challenge runs. "BestScore" is the largest of the finished
// runs' scores and the run under way's. The finished runs are "EarlierRuns"
// (how many were trimmed from the list) and "FinishedRuns"; the run under way
// is "EarlierCurrentEntries" (the tally of its oldest words) and
// "CurrentEntries", both empty when no run is under way (see record_history.h).
struct ChallengeGroup {
  std::int32_t BestScore = 0;
  std::vector<std::int32_t> FinishedRuns;       // oldest first: words solved in each
  std::vector<ChallengeEntry> CurrentEntries;  // the run under way, in the order solved
  std::int32_t EarlierRuns = 0;
  EntryTally EarlierCurrentEntries;

  static constexpr auto Fields() {
    return std::tuple{Field("BestScore", &ChallengeGroup::BestScore),
                      Field("FinishedRuns", &ChallengeGroup::FinishedRuns),
                      Field("CurrentEntries", &ChallengeGroup::CurrentEntries),
                      Field("EarlierRuns", &ChallengeGroup::EarlierRuns),
                      Field("EarlierCurrentEntries", &ChallengeGroup::EarlierCurrentEntries)};
  }

  bool operator==(const ChallengeGroup&) const = default;
};

}  // namespace zr
