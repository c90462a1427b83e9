#pragma once

#include <concepts>
#include <tuple>
#include <type_traits>

#include "platform/store/record.h"
#include "records/daily_group.h"
#include "common/difficulty.h"

namespace zr {

// The player's dailies document ("DailyInfos"/account ID): one group per difficulty.
struct DailiesInfo {
  DailyGroup EasyDailyGroup;
  DailyGroup MediumDailyGroup;
  DailyGroup HardDailyGroup;

  static constexpr auto Fields() {
    return std::tuple{Field("EasyDailyGroup", &DailiesInfo::EasyDailyGroup),
                      Field("MediumDailyGroup", &DailiesInfo::MediumDailyGroup),
                      Field("HardDailyGroup", &DailiesInfo::HardDailyGroup)};
  }

  bool operator==(const DailiesInfo&) const = default;
};

// The group of `difficulty` (const or not, as `info` is); nullptr for a value
// that is not Easy, Medium or Hard.
template <class Info>
  requires std::same_as<std::remove_const_t<Info>, DailiesInfo>
auto* GroupOf(Info& info, Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy: return &info.EasyDailyGroup;
    case Difficulty::Medium: return &info.MediumDailyGroup;
    case Difficulty::Hard: return &info.HardDailyGroup;
  }
  return static_cast<decltype(&info.EasyDailyGroup)>(nullptr);
}

}  // namespace zr
