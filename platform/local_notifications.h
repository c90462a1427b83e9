#pragma once

#include <string>

#include "platform/clock.h"

namespace zr {

// How insistently a channel's notifications are shown.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

// One notification to show once at `fireTime`. The icon names are image
// resources packaged with the game.
struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  UtcTime fireTime{};
};

// Unavailable: the device has no notification service to ask.
enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

// The device's local notifications: they are held by the device, so a
// scheduled one fires after the game has exited. Main thread only.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual NotificationStatus Status(int id) = 0;
  // Replaces the content and fire time of the scheduled notification `id`.
  virtual void Update(int id, const LocalNotification& notification, const std::string& channelId) = 0;
  // Schedules a notification under an explicit ID.
  virtual void Send(int id, const LocalNotification& notification, const std::string& channelId) = 0;
  // Takes a notification already shown out of the tray.
  virtual void RemoveDelivered(int id) = 0;
};

}  // namespace zr
