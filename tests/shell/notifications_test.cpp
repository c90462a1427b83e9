/*
 * Checks the daily reminder that the Android notification service schedules when the game starts.
 * A fake clock sets the local time and zone, and a recording device keeps channels, scheduled
 * notifications, the tray and a log of calls. Each simulated start builds a new engine and service
 * on the same device, so a test can follow what one start leaves for the next. The reminder has a
 * fixed id, which lets a later start move it or clear it.
 */
#include "shell/android_notifications_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_local_notifications.h"
#include "shell/apple_notifications_utility.h"

namespace zr {
namespace {

using namespace std::chrono;

// Builds a wall-clock time without a zone; the fake clock's zone decides which instant it stands
// for.
LocalTime Local(date::year_month_day day, hours hour, minutes minute = minutes{0}) {
  return LocalTime{date::local_days{day} + hour + minute};
}

// One start of the game on a device: the service is created and its Start
// runs at the next frame.
class NotificationsTest : public ::testing::Test {
 protected:
  // Engine and service live only for this call, as in a game that is closed again. What persists
  // between starts is in the fixture's clock and device.
  void StartGame() {
    VirtualFrameClock frames;
    Engine engine{frames};
    engine.CreateObject("Services").AddComponent<AndroidNotificationsUtility>(device, clock);
    engine.Step();
  }

  // The reminder's fire time as the local wall clock reads it.
  LocalTime PendingFireTime() const {
    // Going through at() makes the test fail with an exception when no reminder is pending,
    // instead of comparing against an empty one.
    return clock.ToLocal(device.Scheduled().at(AndroidNotificationsUtility::kReminderId).notification.fireTime);
  }

  FakeClock clock;
  RecordingLocalNotifications device;
};

TEST_F(NotificationsTest, AStartRegistersTheChannelAndSchedulesTheReminder) {
  clock.SetTimeZone("Europe/Berlin");
  clock.SetLocalNow(Local(date::year{2025} / 3 / 10, hours{14}));
  StartGame();

  const NotificationChannel& channel = device.Channels().at("channel_id");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.importance, NotificationImportance::Default);
  EXPECT_EQ(channel.description, "Generic notifications");
  ASSERT_EQ(device.Scheduled().size(), 1u);
  const auto& pending = device.Scheduled().at(1);
  EXPECT_EQ(pending.channelId, "channel_id");
  EXPECT_EQ(pending.notification.title, "Daily Words Ready!");
  EXPECT_EQ(pending.notification.text, "Time to get back and help the Zirurize! Can you solve today's words?");
  EXPECT_EQ(pending.notification.smallIcon, "icon_1");
  EXPECT_EQ(pending.notification.largeIcon, "icon_0");
  EXPECT_EQ(PendingFireTime(), Local(date::year{2025} / 3 / 11, hours{8}));
  // The order matters: the channel is registered before anything is sent to it, and the state of
  // the earlier reminder is asked for before choosing how to schedule. On a fresh device that
  // leads to Send.
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{"Register channel_id", "Status 1", "Send 1"}));
}

// The fire time is 08:00 local on the next calendar day, across month and
// year ends and on the days clocks change (where 08:00 is a different offset
// from UTC than the start was).
TEST_F(NotificationsTest, TheReminderIsForEightOnTheNextLocalDay) {
  // The UTC column is written out by hand for each zone. 08:00 in Tokyo is 23:00 UTC on the day
  // before, and 08:00 in New York is 13:00 UTC in winter but 12:00 in summer.
  struct Case {
    const char* zone;
    LocalTime start;
    LocalTime expected;
    sys_seconds expectedUtc;
  };
  const std::vector<Case> cases{
      {"UTC", Local(date::year{2025} / 1 / 31, hours{23}), Local(date::year{2025} / 2 / 1, hours{8}),
       date::sys_days{date::year{2025} / 2 / 1} + hours{8}},
      {"Asia/Tokyo", Local(date::year{2025} / 12 / 31, hours{23}, minutes{59}), Local(date::year{2026} / 1 / 1, hours{8}),
       date::sys_days{date::year{2025} / 12 / 31} + hours{23}},
      {"America/New_York", Local(date::year{2024} / 2 / 29, hours{0}, minutes{5}),
       Local(date::year{2024} / 3 / 1, hours{8}), date::sys_days{date::year{2024} / 3 / 1} + hours{13}},
      // Clocks go forward at 02:00 on 9 March 2025: 08:00 on the 9th is EDT.
      {"America/New_York", Local(date::year{2025} / 3 / 8, hours{22}), Local(date::year{2025} / 3 / 9, hours{8}),
       date::sys_days{date::year{2025} / 3 / 9} + hours{12}},
      // Clocks go back at 03:00 on 26 October 2025: 08:00 on the 26th is CET.
      {"Europe/Berlin", Local(date::year{2025} / 10 / 25, hours{9}), Local(date::year{2025} / 10 / 26, hours{8}),
       date::sys_days{date::year{2025} / 10 / 26} + hours{7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    clock.SetTimeZone(c.zone);
    clock.SetLocalNow(c.start);
    // Computes the reminder from the clock alone, so no engine or device is needed here.
    const LocalNotification reminder = AndroidNotificationsUtility::Reminder(clock);
    EXPECT_EQ(clock.ToLocal(reminder.fireTime), c.expected);
    // This check catches an offset taken from the start time. From 22:00 EST on 8 March, adding
    // ten hours would give 13:00 UTC, which is 09:00 once the clocks have gone forward.
    EXPECT_EQ(reminder.fireTime, c.expectedUtc);
  }
}

// The second start falls on the same day, so the reminder is updated to the same 3 May and no
// second one appears. The third comes at 06:00 on 3 May, two hours before it was due, and moves it
// to 4 May, so a player who keeps starting the game in time never sees it.
TEST_F(NotificationsTest, EveryStartMovesTheOneReminderForward) {
  clock.SetLocalNow(Local(date::year{2025} / 5 / 2, hours{7}));
  StartGame();
  clock.SetLocalNow(Local(date::year{2025} / 5 / 2, hours{21}));
  StartGame();
  ASSERT_EQ(device.Scheduled().size(), 1u);
  EXPECT_EQ(PendingFireTime(), Local(date::year{2025} / 5 / 3, hours{8}));
  EXPECT_EQ(device.Calls().back(), "Update 1");

  clock.SetLocalNow(Local(date::year{2025} / 5 / 3, hours{6}));
  StartGame();
  EXPECT_EQ(PendingFireTime(), Local(date::year{2025} / 5 / 4, hours{8}));
  EXPECT_TRUE(device.Tray().empty());
}

TEST_F(NotificationsTest, AStartAfterTheReminderWasShownClearsItAndSchedulesTheNext) {
  clock.SetLocalNow(Local(date::year{2025} / 5 / 2, hours{7}));
  StartGame();
  // Puts the reminder into the tray as if its time had come, so the next start finds it shown and
  // not pending.
  device.Deliver(1);
  ASSERT_EQ(device.Tray().size(), 1u);

  clock.SetLocalNow(Local(date::year{2025} / 5 / 6, hours{12}));
  StartGame();
  EXPECT_TRUE(device.Tray().empty());
  EXPECT_EQ(PendingFireTime(), Local(date::year{2025} / 5 / 7, hours{8}));
  // Takes the calls of the second start, which are its last three. A reminder already shown cannot
  // be moved, so a new one is sent, and the shown one is then removed from the tray without
  // touching the pending one.
  const std::vector<std::string> lastStart(device.Calls().end() - 3, device.Calls().end());
  EXPECT_EQ(lastStart, (std::vector<std::string>{"Status 1", "Send 1", "Remove 1"}));
}

// No frame is stepped, so both instances must be set as soon as the components are added.
// Destroying the objects has to reset them to null, or a later engine would find pointers to
// services that are gone.
TEST_F(NotificationsTest, ServicesRegisterTheirInstanceAndHaveNoRewardPending) {
  VirtualFrameClock frames;
  Engine engine{frames};
  GameObject& object = engine.CreateObject("Services");
  auto& android = object.AddComponent<AndroidNotificationsUtility>(device, clock);
  auto& apple = object.AddComponent<AppleNotificationsUtility>();
  EXPECT_EQ(AndroidNotificationsUtility::Instance, &android);
  EXPECT_EQ(AppleNotificationsUtility::Instance, &apple);
  EXPECT_EQ(android.GetRewards(), 0);
  EXPECT_EQ(apple.GetRewards(), 0);
  engine.DestroyAllObjects();
  EXPECT_EQ(AndroidNotificationsUtility::Instance, nullptr);
  EXPECT_EQ(AppleNotificationsUtility::Instance, nullptr);
}

}  // namespace
}  // namespace zr
