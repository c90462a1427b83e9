/*
 * Runs the notification code against shell scripts that take the place of the systemd programs,
 * and checks the exact commands and the status that follows from their exit codes. SetUp puts the
 * scripts first on PATH; each run appends to one call file, which Runs splits back into argument
 * lists. An exit code must be set before the call it is meant for. Both the scripts and their
 * records live in the fixture's temporary folder.
 */
#include "platform/systemd_user_notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

using namespace std::chrono;

// Stand-ins for systemctl and systemd-run first on PATH: each writes the
// arguments it got, one a line, and a "---" line to calls.txt, then exits
// with the code in its own .code file (0 when there is none).
class SystemdUserNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"systemctl", "systemd-run"}) {
      const std::filesystem::path script = folder.Path() / program;
      // The stream is a temporary, closed at the end of this statement; Linux refuses to execute a
      // file that is still open for writing. Inside the script, "$0.code" lies next to the script
      // itself, so each program has its own exit code.
      std::ofstream(script) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << Calls().string() << "'\n"
                            << "echo --- >> '" << Calls().string() << "'\n"
                            << "code=0; [ -f \"$0.code\" ] && code=$(cat \"$0.code\")\n"
                            << "exit $code\n";
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    _oldPath = path == nullptr ? "" : path;
    // The old PATH stays behind the folder, since the scripts themselves need to find cat.
    setenv("PATH", (folder.Path().string() + ":" + _oldPath).c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override { setenv("PATH", _oldPath.c_str(), 1); }

  std::filesystem::path Calls() const { return folder.Path() / "calls.txt"; }
  // Overwrites the earlier code, and holds for every later run of that program until it is changed
  // again.
  void ExitCode(const char* program, int code) { std::ofstream(folder.Path() / (std::string(program) + ".code")) << code; }

  // Each run's argument vector, program name first.
  std::vector<std::vector<std::string>> Runs() const {
    // Starts with one open, empty run. Each "---" closes the current run by opening another, so
    // "a", "---", "b", "---" gives {a}, {b} and an empty one, which is dropped at the end. With no
    // call file the single empty run is dropped and the result is empty. The lists hold the
    // arguments alone, and an argument with a line break would count as two.
    std::vector<std::vector<std::string>> runs{{}};
    std::ifstream in(Calls());
    for (std::string line; std::getline(in, line);) {
      if (line == "---") {
        runs.emplace_back();
      } else {
        runs.back().push_back(line);
      }
    }
    runs.pop_back();
    return runs;
  }

  TempFolder folder;

 private:
  std::string _oldPath;
};

TEST_F(SystemdUserNotificationsTest, SendingReplacesTheUserTimerThatRunsNotifySend) {
  SystemdUserNotifications notifications;
  notifications.RegisterChannel({"channel_id", "Default Channel", NotificationImportance::Default, "Generic"});
  // Texts a shell would expand must arrive as they stand.
  const LocalNotification reminder{"Ready $(touch pwned)!", "it's `now`; \"go\"", "icon_1", "icon_0",
                                   date::sys_days{date::year{2026} / 1 / 1} + hours{7}};
  // The id becomes part of the unit name, and the channel's Default importance becomes
  // "--urgency=normal".
  notifications.Send(1, reminder, "channel_id");

  const std::vector<std::vector<std::string>> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The stop comes first because systemd-run refuses a unit name that is still in use. Timer and
  // service are both named, as either may be left from an earlier reminder.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"--user", "stop", "zirurize-reminder-1.timer", "zirurize-reminder-1.service"}));
  // The time carries "UTC", otherwise systemd would read it as local time. The "--" ends the
  // options of notify-send, so a title that begins with a dash is still taken as text.
  EXPECT_EQ(runs[1], (std::vector<std::string>{"--user", "--quiet", "--collect", "--unit=zirurize-reminder-1",
                                               "--on-calendar=2026-01-01 07:00:00 UTC",
                                               "--timer-property=AccuracySec=1s", "notify-send",
                                               "--app-name=Zirurize", "--urgency=normal", "--icon=icon_0", "--",
                                               "Ready $(touch pwned)!", "it's `now`; \"go\""}));
  // A shell would create the file in its working directory, so both the temporary folder and the
  // current one are checked.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SystemdUserNotificationsTest, StatusComesFromTheTimerUnit) {
  SystemdUserNotifications notifications;
  ExitCode("systemctl", 0);
  EXPECT_EQ(notifications.Status(1), NotificationStatus::Scheduled);
  // systemctl is-active gives 3 for a unit that is not active. The same object now answers
  // differently, so a working status is asked for anew each time.
  ExitCode("systemctl", 3);
  EXPECT_EQ(notifications.Status(1), NotificationStatus::Unknown);
  EXPECT_EQ(Runs().at(0), (std::vector<std::string>{"--user", "is-active", "--quiet", "zirurize-reminder-1.timer"}));
}

TEST_F(SystemdUserNotificationsTest, WithoutAUserManagerItIsUnavailableWithOneLogLine) {
  LogCapture log;
  SystemdUserNotifications notifications;
  ExitCode("systemctl", 1);  // "Failed to connect to bus"
  EXPECT_EQ(notifications.Status(1), NotificationStatus::Unavailable);
  notifications.Send(1, {}, "channel_id");
  EXPECT_EQ(notifications.Status(1), NotificationStatus::Unavailable);
  // The first failure is remembered: neither the Send nor the second Status starts a program or
  // logs again.
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);

  // A new object starts without that memory. Here the stop succeeds and systemd-run fails, which
  // leads to the same state and adds the second line to the shared log.
  SystemdUserNotifications failingRun;
  ExitCode("systemctl", 0);
  ExitCode("systemd-run", 1);
  failingRun.Send(1, {}, "channel_id");
  EXPECT_EQ(failingRun.Status(1), NotificationStatus::Unavailable);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SystemdUserNotificationsTest, WithoutTheProgramsItIsUnavailable) {
  // With the temporary folder alone on PATH, removing the script cannot uncover the machine's real
  // systemctl.
  setenv("PATH", folder.Path().string().c_str(), 1);
  std::filesystem::remove(folder.Path() / "systemctl");
  SystemdUserNotifications notifications;
  EXPECT_EQ(notifications.Status(1), NotificationStatus::Unavailable);
}

}  // namespace
}  // namespace zr
