#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace zr {

// The iOS counterpart of AndroidNotificationsUtility: it registers its
// instance and carries the same pending-reward slot; it schedules nothing.
class AppleNotificationsUtility : public Component {
 public:
  static inline AppleNotificationsUtility* Instance = nullptr;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // The pending amount once, then 0.
  std::int32_t GetRewards();

 private:
  bool _hasReward = false;
  std::int32_t _rewardAmount = 0;
};

}  // namespace zr
