/*
 * Schedules desktop reminders by running systemctl and systemd-run as child processes and judging
 * them by their exit codes. Send stops the old units and starts a new timer from the command line
 * that TimerArguments builds, while Status asks whether that timer is active. Run waits for its
 * program to end, so callers block meanwhile. Once a failure sets _unavailable it stays set, and
 * Status and Send return without running anything. A channel must be registered before the Send
 * that uses it, as its importance is fixed in the command line then.
 */
#include "platform/systemd_user_notifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/log.h"

// POSIX leaves this declaration to the program; Run passes it on so that children inherit the
// game's environment.
extern char** environ;

namespace zr {

namespace {

// notify-send has three urgency levels, so None shares "low" with Low.
const char* Urgency(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None:
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "normal";
    case NotificationImportance::High: return "critical";
  }
  return "normal";
}

// systemctl is-active: 3 for a unit that is not running, 4 for no such unit.
bool IsInactiveCode(int code) { return code == 3 || code == 4; }

}  // namespace

void SystemdUserNotifications::RegisterChannel(const NotificationChannel& channel) {
  _channels[channel.id] = channel.importance;
}

NotificationStatus SystemdUserNotifications::Status(int id) {
  if (_unavailable) return NotificationStatus::Unavailable;
  // With --quiet the exit code is the whole answer. Any code but 0, 3 or 4, including Run's -1, is
  // taken to mean that no manager answered.
  const int code = Run({"systemctl", "--user", "is-active", "--quiet", UnitName(id) + ".timer"});
  if (code == 0) return NotificationStatus::Scheduled;
  if (IsInactiveCode(code)) return NotificationStatus::Unknown;
  MarkUnavailable("no systemd user manager answered");
  return NotificationStatus::Unavailable;
}

// A running timer is not edited but replaced, so this also schedules a reminder that did not exist
// yet.
void SystemdUserNotifications::Update(int id, const LocalNotification& notification, const std::string& channelId) {
  Send(id, notification, channelId);
}

void SystemdUserNotifications::Send(int id, const LocalNotification& notification, const std::string& channelId) {
  if (_unavailable) return;
  // A unit name can be held by one timer only: the old one, and a service
  // it left behind, go first.
  Run({"systemctl", "--user", "stop", UnitName(id) + ".timer", UnitName(id) + ".service"});
  // The exit code of the stop is ignored, because stopping units that do not exist fails, as on a
  // first Send. Only this command decides whether reminders work.
  if (Run(TimerArguments(id, notification, channelId)) != 0) MarkUnavailable("systemd-run --user failed");
}

void SystemdUserNotifications::RemoveDelivered(int) {}

std::string SystemdUserNotifications::UnitName(int id) { return "zirurize-reminder-" + std::to_string(id); }

std::string SystemdUserNotifications::CalendarSpec(UtcTime fireTime) {
  // Without the floor, %T would print the microseconds too; 12:00:00.750000 becomes "12:00:00".
  return date::format("%F %T UTC", date::floor<std::chrono::seconds>(fireTime));
}

std::vector<std::string> SystemdUserNotifications::TimerArguments(int id, const LocalNotification& notification,
                                                                  const std::string& channelId) const {
  // --collect lets systemd unload the units even after a failure, which frees their name.
  // AccuracySec=1s narrows the default leeway of one minute.
  std::vector<std::string> arguments{"systemd-run", "--user", "--quiet", "--collect",
                                     "--unit=" + UnitName(id), "--on-calendar=" + CalendarSpec(notification.fireTime),
                                     "--timer-property=AccuracySec=1s"};
  // The notification runs in the manager's environment; pass on where the
  // desktop is, in case the manager was started without it.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
    // An unset variable is left out, not passed on as empty.
    if (const char* value = std::getenv(name)) arguments.push_back(std::string("--setenv=") + name + "=" + value);
  }
  const auto channel = _channels.find(channelId);
  // An unregistered channel counts as Default, which gives "normal" urgency.
  const NotificationImportance importance =
      channel == _channels.end() ? NotificationImportance::Default : channel->second;
  // The "--" ends the options, so a title that starts with '-' is still shown as text.
  arguments.insert(arguments.end(), {"notify-send", "--app-name=Zirurize", std::string("--urgency=") + Urgency(importance),
                                     "--icon=" + notification.largeIcon, "--", notification.title, notification.text});
  return arguments;
}

void SystemdUserNotifications::MarkUnavailable(const std::string& reason) {
  if (_unavailable) return;
  _unavailable = true;
  Log("Reminders unavailable: " + reason);
}

int SystemdUserNotifications::Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers borrow the strings in `arguments`, which must stay unchanged until the spawn
  // returns. posix_spawnp takes char* but does not write to the text, hence the cast.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // Looks the program up in PATH and returns an error number instead of setting errno.
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  // Waiting also reaps the child, so no zombie is left. A child ended by a signal has no exit code
  // and gives -1.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zr
