#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/local_notifications.h"

namespace zr {

// A device's notification service held in memory: what is scheduled, what was
// shown, and every call in order ("Register channel_id", "Status 1",
// "Send 1", "Update 1", "Remove 1").
class RecordingLocalNotifications : public LocalNotifications {
 public:
  struct Pending {
    LocalNotification notification;
    std::string channelId;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus Status(int id) override;
  void Update(int id, const LocalNotification& notification, const std::string& channelId) override;
  void Send(int id, const LocalNotification& notification, const std::string& channelId) override;
  void RemoveDelivered(int id) override;

  // The device shows notification `id`: it leaves the pending ones for the tray.
  void Deliver(int id);

  const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }
  const std::map<int, Pending>& Scheduled() const { return _scheduled; }
  const std::map<int, Pending>& Tray() const { return _tray; }
  const std::vector<std::string>& Calls() const { return _calls; }

 private:
  std::map<std::string, NotificationChannel> _channels;
  std::map<int, Pending> _scheduled;
  std::map<int, Pending> _tray;
  std::vector<std::string> _calls;
};

}  // namespace zr
