#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/store/record.h"

namespace zr {

// One solved word of a challenge run. Missed words leave no entry.
struct ChallengeEntry {
  std::string Word;
  std::int32_t Tries = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("Word", &ChallengeEntry::Word), Field("Tries", &ChallengeEntry::Tries)};
  }

  bool operator==(const ChallengeEntry&) const = default;
};

}  // namespace zr
