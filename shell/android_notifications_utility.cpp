/*
 * Schedules a single reminder notification at start and pays out a pending reward once; Instance
 * points to the object that woke last, until that object is destroyed.
 */
#include "shell/android_notifications_utility.h"

namespace zr {

AndroidNotificationsUtility::AndroidNotificationsUtility(LocalNotifications& notifications, const Clock& clock)
    : _notifications(notifications), _clock(clock) {}

void AndroidNotificationsUtility::Awake() { Instance = this; }

void AndroidNotificationsUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AndroidNotificationsUtility::Start() {
  _notifications.RegisterChannel(Channel());
  const LocalNotification reminder = Reminder(_clock);
  // Taken before sending, so Delivered refers to the earlier reminder, which is removed once its
  // successor is sent. One still scheduled is updated under the same id instead.
  const NotificationStatus status = _notifications.Status(kReminderId);
  if (status == NotificationStatus::Scheduled) {
    _notifications.Update(kReminderId, reminder, kChannelId);
    return;
  }
  _notifications.Send(kReminderId, reminder, kChannelId);
  if (status == NotificationStatus::Delivered) _notifications.RemoveDelivered(kReminderId);
}

std::int32_t AndroidNotificationsUtility::GetRewards() {
  if (!_hasReward) return 0;
  _hasReward = false;
  return _rewardAmount;
}

NotificationChannel AndroidNotificationsUtility::Channel() {
  return {kChannelId, "Default Channel", NotificationImportance::Default, "Generic notifications"};
}

LocalNotification AndroidNotificationsUtility::Reminder(const Clock& clock) {
  // On 14 May at 23:50 local time this gives 15 May, 08:00 local time, converted to UTC.
  const date::local_days tomorrow{NextDay(clock.LocalDate())};
  return {"Daily Words Ready!", "Time to get back and help the Zirurize! Can you solve today's words?", "icon_1",
          "icon_0", clock.ToUtc(LocalTime{tomorrow + std::chrono::hours{8}})};
}

}  // namespace zr
