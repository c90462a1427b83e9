#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/local_notifications.h"

namespace zr {

// Desktop reminders through the user's systemd manager: each notification is
// a transient timer unit "zirurize-reminder-<id>" that runs notify-send at its
// fire time, so it fires after the game has exited. Sending again replaces the
// unit. Where no user manager answers, every status is Unavailable and one log
// line says so. Programs are run with argument vectors, never through a shell.
//
// A desktop notification server gives no handle to a notification another
// process showed, so Status never reports Delivered and RemoveDelivered has
// nothing to take out of a tray.
class SystemdUserNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus Status(int id) override;
  void Update(int id, const LocalNotification& notification, const std::string& channelId) override;
  void Send(int id, const LocalNotification& notification, const std::string& channelId) override;
  void RemoveDelivered(int id) override;

  static std::string UnitName(int id);
  // "YYYY-MM-DD HH:MM:SS UTC", a calendar spec systemd reads in any zone.
  static std::string CalendarSpec(UtcTime fireTime);

 private:
  // The program's exit code, or -1 when it could not be started.
  static int Run(const std::vector<std::string>& arguments);
  std::vector<std::string> TimerArguments(int id, const LocalNotification& notification,
                                          const std::string& channelId) const;
  void MarkUnavailable(const std::string& reason);

  std::map<std::string, NotificationImportance> _channels;
  bool _unavailable = false;
};

}  // namespace zr
