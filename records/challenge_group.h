#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/store/record.h"
#include "records/challenge_entry.h"

namespace zr {

// One difficulty's challenge runs. "BestScore" is the largest of the finished
// runs' scores and the run under way's ("CurrentEntries", empty when no run is
// under way).
struct ChallengeGroup {
  std::int32_t BestScore = 0;
  std::vector<std::int32_t> FinishedRuns;       // oldest first: words solved in each
  std::vector<ChallengeEntry> CurrentEntries;  // the run under way, in the order solved

  static constexpr auto Fields() {
    return std::tuple{Field("BestScore", &ChallengeGroup::BestScore),
                      Field("FinishedRuns", &ChallengeGroup::FinishedRuns),
                      Field("CurrentEntries", &ChallengeGroup::CurrentEntries)};
  }

  bool operator==(const ChallengeGroup&) const = default;
};

}  // namespace zr
