/*
 * Empties the pending-reward slot by clearing its flag; the amount itself stays.
 */
#include "shell/apple_notifications_utility.h"

namespace zr {

std::int32_t AppleNotificationsUtility::GetRewards() {
  if (!_hasReward) return 0;
  _hasReward = false;
  return _rewardAmount;
}

}  // namespace zr
