/*
 * Models a notification's life as a move between two maps keyed by id: Send schedules it, Deliver
 * moves it to the tray and RemoveDelivered drops it from there. The game's calls are logged even
 * when they change nothing, while Deliver stands for the device and isn't logged.
 */
#include "platform/testing/recording_local_notifications.h"

namespace zr {

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  _calls.push_back("Register " + channel.id);
  _channels[channel.id] = channel;
}

NotificationStatus RecordingLocalNotifications::Status(int id) {
  _calls.push_back("Status " + std::to_string(id));
  // An id can be in both maps, when it is sent again after delivery; the scheduled one then
  // decides the status.
  if (_scheduled.contains(id)) return NotificationStatus::Scheduled;
  if (_tray.contains(id)) return NotificationStatus::Delivered;
  return NotificationStatus::Unknown;
}

void RecordingLocalNotifications::Update(int id, const LocalNotification& notification, const std::string& channelId) {
  _calls.push_back("Update " + std::to_string(id));
  // Only a scheduled notification can be updated.
  if (_scheduled.contains(id)) _scheduled[id] = {notification, channelId};
}

void RecordingLocalNotifications::Send(int id, const LocalNotification& notification, const std::string& channelId) {
  _calls.push_back("Send " + std::to_string(id));
  _scheduled[id] = {notification, channelId};
}

void RecordingLocalNotifications::RemoveDelivered(int id) {
  _calls.push_back("Remove " + std::to_string(id));
  _tray.erase(id);
}

void RecordingLocalNotifications::Deliver(int id) {
  const auto found = _scheduled.find(id);
  // An id that isn't scheduled is ignored, which leaves the tray as it was.
  if (found == _scheduled.end()) return;
  _tray[id] = found->second;
  _scheduled.erase(found);
}

}  // namespace zr
