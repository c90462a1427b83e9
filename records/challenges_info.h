#pragma once

#include <concepts>
#include <tuple>
#include <type_traits>

#include "platform/store/record.h"
#include "records/challenge_group.h"
#include "common/difficulty.h"

namespace zr {

// The player's challenges document ("ChallengeInfos"/account ID): one group per difficulty.
struct ChallengesInfo {
  ChallengeGroup EasyChallengeGroup;
  ChallengeGroup MediumChallengeGroup;
  ChallengeGroup HardChallengeGroup;

  static constexpr auto Fields() {
    return std::tuple{Field("EasyChallengeGroup", &ChallengesInfo::EasyChallengeGroup),
                      Field("MediumChallengeGroup", &ChallengesInfo::MediumChallengeGroup),
                      Field("HardChallengeGroup", &ChallengesInfo::HardChallengeGroup)};
  }

  bool operator==(const ChallengesInfo&) const = default;
};

// The group of `difficulty` (const or not, as `info` is); nullptr for a value
// that is not Easy, Medium or Hard.
template <class Info>
  requires std::same_as<std::remove_const_t<Info>, ChallengesInfo>
auto* GroupOf(Info& info, Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy: return &info.EasyChallengeGroup;
    case Difficulty::Medium: return &info.MediumChallengeGroup;
    case Difficulty::Hard: return &info.HardChallengeGroup;
  }
  return static_cast<decltype(&info.EasyChallengeGroup)>(nullptr);
}

}  // namespace zr
