#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/local_notifications.h"

namespace zr {

// Keeps one reminder pending on the device: "Daily Words Ready!" at 08:00 on
// the local day after the game last started. Start registers the channel and
// schedules the reminder (notification 1 on "channel_id"), replacing a pending
// one and clearing one already shown, so every start moves it forward.
//
// The pending-reward slot is carried for a notification reward that nothing
// fills yet.
class AndroidNotificationsUtility : public Component {
 public:
  static inline AndroidNotificationsUtility* Instance = nullptr;

  static constexpr int kReminderId = 1;
  static constexpr const char* kChannelId = "channel_id";

  AndroidNotificationsUtility(LocalNotifications& notifications, const Clock& clock);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The pending amount once, then 0.
  std::int32_t GetRewards();

  static NotificationChannel Channel();
  // The reminder for a start at `now`: 08:00:00 local time on the next
  // calendar day, as an instant of the clock's zone.
  static LocalNotification Reminder(const Clock& clock);

 private:
  LocalNotifications& _notifications;
  const Clock& _clock;
  bool _hasReward = false;
  std::int32_t _rewardAmount = 0;
};

}  // namespace zr
