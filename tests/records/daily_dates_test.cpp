/*
 * Pins down how a finished daily is tied to the local calendar day: the UTC instant kept as
 * DayPlayed, how long the entry counts as played today, and how long the countdown to tomorrow
 * runs. A test sets the fake clock, plays a daily through DailiesUtility, then moves that same
 * clock or its zone and asks again. Where a zone matters it is set before the local time, because
 * a wall-clock reading names an instant only within a zone. The reload test also goes through the
 * store and back, on both store kinds.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/dailies_utility.h"
#include "tests/records/records_test_helpers.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// The time of day is added as a plain duration to midnight UTC, so Utc(2024, 6, 9, 22h) is
// 2024-06-09T22:00Z.
UtcTime Utc(int y, unsigned m, unsigned d, std::chrono::microseconds timeOfDay = 0us) {
  return UtcTime{date::sys_days{date::year{y} / m / d}} + timeOfDay;
}

// Gives a wall-clock reading with no zone attached; it becomes an instant only through the clock's
// zone. The offset may be any duration, so 24h - 500ms gives 23:59:59.5 of that date.
LocalTime Local(int y, unsigned m, unsigned d, std::chrono::microseconds timeOfDay = 0us) {
  return LocalTime{date::local_days{date::year{y} / m / d}} + timeOfDay;
}

std::string Text(UtcTime t) { return date::format("%FT%TZ", t); }

// A daily finished at a local time: the day it counts for begins at `midnight`.
struct DayCase {
  // Also becomes the test's name suffix, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  const char* zone;
  LocalTime played;
  UtcTime midnight;
};

class DayPlayedTest : public ::testing::TestWithParam<DayCase> {
 protected:
  // Must stay the first member: the two references below bind into it, and members are initialized
  // in declaration order.
  RecordsWorld records{StoreKind::Memory};
  FakeClock& clock = records.world.clock;
  DailiesUtility& dailies = *records.services.dailies;
};

TEST_P(DayPlayedTest, IsTheLocalMidnightAndCountsUntilTheNextOne) {
  const DayCase& c = GetParam();
  clock.SetTimeZone(c.zone);
  clock.SetLocalNow(c.played);
  // The empty action means nobody waits for the write; the entry on the next line relies on the
  // groups in memory being ready as soon as this call returns.
  dailies.CreateDaily({});
  dailies.AddDailyEntry("CRANE", 3, true, Difficulty::Medium);

  const UtcTime dayPlayed = dailies.GetDailyGroupByDifficulty(Difficulty::Medium)->DailyEntries.back().DayPlayed;
  EXPECT_EQ(dayPlayed, c.midnight) << c.name << ": expected " << Text(c.midnight) << ", got " << Text(dayPlayed);
  EXPECT_TRUE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium)) << c.name;
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Easy)) << c.name;
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Hard)) << c.name;
  // A value that names no group has to answer false, just like a group without entries.
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(static_cast<Difficulty>(3))) << c.name;

  // Taken from the calendar, before the clock moves, and not as dayPlayed + 24h: Berlin's 31 March
  // 2024 lasts 23 hours and New York's 3 November 2024 lasts 25.
  const UtcTime nextMidnight = clock.LocalMidnight(NextDay(clock.LocalDate()));
  clock.SetUtcNow(nextMidnight - 1us);
  EXPECT_TRUE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium)) << c.name << ": last instant of the day";
  // The day is half-open: one microsecond earlier the entry still counted, and at midnight itself
  // it no longer does.
  clock.SetUtcNow(nextMidnight);
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium)) << c.name << ": the next day";
}

// The offset that matters is the one in force at midnight, not the one at play time. New York's 3
// November is played at 23:00 under UTC-5, but the day began under UTC-4, hence 04:00Z. Berlin's
// 31 March is played under UTC+2 and began under UTC+1, hence 23:00Z the day before.
INSTANTIATE_TEST_SUITE_P(
    LocalDays, DayPlayedTest,
    ::testing::Values(
        DayCase{"BerlinAt2359", "Europe/Berlin", Local(2024, 6, 10, 23h + 59min), Utc(2024, 6, 9, 22h)},
        DayCase{"BerlinAt0001NextDay", "Europe/Berlin", Local(2024, 6, 11, 1min), Utc(2024, 6, 10, 22h)},
        DayCase{"BerlinSpringForwardDay", "Europe/Berlin", Local(2024, 3, 31, 18h), Utc(2024, 3, 30, 23h)},
        DayCase{"NewYorkFallBackDay", "America/New_York", Local(2024, 11, 3, 23h), Utc(2024, 11, 3, 4h)},
        // Havana jumped from 23:59:59 to 01:00 that night: the day began at the jump.
        DayCase{"HavanaSkippedMidnight", "America/Havana", Local(2010, 3, 14, 12h), Utc(2010, 3, 14, 5h)},
        DayCase{"TokyoAheadOfUtc", "Asia/Tokyo", Local(2024, 1, 1, 8h), Utc(2023, 12, 31, 15h)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayPlayedZoneChangeTest, AnEntryCountsOnlyWhereItsMidnightIsStillTheLocalOne) {
  RecordsWorld records(StoreKind::Memory);
  FakeClock& clock = records.world.clock;
  DailiesUtility& dailies = *records.services.dailies;
  clock.SetTimeZone("Europe/Berlin");
  clock.SetLocalNow(Local(2024, 6, 10, 12h));
  dailies.CreateDaily({});
  dailies.AddDailyEntry("CRANE", 3, true, Difficulty::Easy);

  struct Move {
    const char* zone;
    bool played;
  };
  // The entry holds Berlin's midnight, 2024-06-09T22:00Z. In New York 10 June began at 04:00Z on
  // the 10th and in Tokyo at 15:00Z on the 9th, so neither matches although the date is the same;
  // Paris shares Berlin's offset and does.
  for (const Move& move : {Move{"America/New_York", false}, Move{"Asia/Tokyo", false}, Move{"Europe/Paris", true}}) {
    clock.SetTimeZone(move.zone);
    EXPECT_EQ(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Easy), move.played)
        << "after moving to " << move.zone << " on the same day";
  }
}

TEST(DailyStreakCalendarTest, DaysWithoutADailyNeitherBreakNorExtendTheStreak) {
  RecordsWorld records(StoreKind::Memory);
  FakeClock& clock = records.world.clock;
  DailiesUtility& dailies = *records.services.dailies;
  dailies.CreateDaily({});
  clock.SetLocalNow(Local(2024, 6, 10, 9h));  // a Monday
  dailies.AddDailyEntry("CRANE", 3, true, Difficulty::Easy);
  clock.SetLocalNow(Local(2024, 6, 13, 21h));  // Thursday
  dailies.AddDailyEntry("SLATE", 2, true, Difficulty::Easy);
  // The two wins are three days apart, and the streak is still 2: it counts wins in a row over the
  // entries, not neighbouring dates.
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->CurrentStreak, 2);
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->BestStreak, 2);
}

// After a reload the stored instants come back exactly, so yesterday's daily
// does not count as today's and today's does.
class DayPlayedReloadTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(DayPlayedReloadTest, YesterdayIsNotTodayAfterAReload) {
  RecordsWorld records(GetParam());
  FakeClock& clock = records.world.clock;
  DailiesUtility& dailies = *records.services.dailies;
  clock.SetTimeZone("Europe/Berlin");
  clock.SetLocalNow(Local(2024, 10, 26, 20h));  // the day before clocks go back
  dailies.CreateDaily({});
  dailies.AddDailyEntry("CRANE", 3, true, Difficulty::Easy);
  clock.SetLocalNow(Local(2024, 10, 27, 9h));
  dailies.AddDailyEntry("SLATE", 2, false, Difficulty::Medium);
  // Copied by value before the reload, so the later comparison is against the entries as they were
  // played and not against the reloaded list itself.
  const DailyEntry yesterday = dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->DailyEntries.back();
  const DailyEntry today = dailies.GetDailyGroupByDifficulty(Difficulty::Medium)->DailyEntries.back();

  records.world.Settle();  // the writes are in, as at a restart
  CallCounter grabbed;
  dailies.GrabPlayerDaily(grabbed.Action(), {});
  ASSERT_TRUE(records.world.RunUntil([&] { return grabbed.calls == 1; }));
  // Calling back() on an empty vector is undefined, so an entry lost in the reload has to stop the
  // test here.
  ASSERT_FALSE(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->DailyEntries.empty());
  ASSERT_FALSE(dailies.GetDailyGroupByDifficulty(Difficulty::Medium)->DailyEntries.empty());
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Easy)->DailyEntries.back(), yesterday);
  EXPECT_EQ(dailies.GetDailyGroupByDifficulty(Difficulty::Medium)->DailyEntries.back(), today);
  // The clock still stands at 09:00 on 27 October, so only the Medium entry carries today's
  // midnight.
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Easy));
  EXPECT_TRUE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium));
}

INSTANTIATE_TEST_SUITE_P(Stores, DayPlayedReloadTest, BothStores(), StoreKindName);

// A daily played at `now`: the countdown to tomorrow is the real time left,
// so it ends at the instant the daily stops counting as played today, also
// on the days clocks change (a difference of wall-clock readings would end an
// hour early on the autumn day and an hour late on the spring day).
struct TomorrowCase {
  const char* name;
  const char* zone;
  LocalTime now;
  // Real elapsed time until the next local midnight, not the difference between two wall-clock
  // readings.
  std::chrono::microseconds expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it the
// struct would show up as raw bytes.
void PrintTo(const TomorrowCase& c, std::ostream* os) { *os << c.name; }

class TimeUntilTomorrowTest : public ::testing::TestWithParam<TomorrowCase> {};

TEST_P(TimeUntilTomorrowTest, EndsWhenTheDailyUnlocks) {
  const TomorrowCase& c = GetParam();
  RecordsWorld records(StoreKind::Memory);
  FakeClock& clock = records.world.clock;
  DailiesUtility& dailies = *records.services.dailies;
  clock.SetTimeZone(c.zone);
  clock.SetLocalNow(c.now);
  dailies.CreateDaily({});
  dailies.AddDailyEntry("CRANE", 3, true, Difficulty::Medium);

  const std::chrono::microseconds got = dailies.TimeUntilTomorrow();
  EXPECT_EQ(got, c.expected) << c.name << ": expected " << date::format("%T", c.expected) << ", got "
                             << date::format("%T", got);
  // Adds the countdown to the UTC instant, where no hour is skipped or repeated, and then checks
  // that the played-today rule flips at exactly that point. The countdown and the lock are thus
  // held to the same midnight.
  const UtcTime end = clock.UtcNow() + got;
  clock.SetUtcNow(end - 1us);
  EXPECT_TRUE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium)) << c.name << ": locked to the end";
  clock.SetUtcNow(end);
  EXPECT_FALSE(dailies.HasPlayerPlayedTodayByDifficulty(Difficulty::Medium)) << c.name << ": unlocked at zero";
}

// From 01:00 on Berlin's spring day the wall clock shows 23 hours to go, but one is skipped,
// leaving 22h; on the autumn day one is repeated, giving 24h. Once the change has passed, the
// wall-clock difference is right again, as in the cases at 23:00.
INSTANTIATE_TEST_SUITE_P(
    Days, TimeUntilTomorrowTest,
    ::testing::Values(
        TomorrowCase{"At1830", "UTC", Local(2024, 6, 10, 18h + 30min), 5h + 30min},
        TomorrowCase{"AtMidnight", "Europe/Berlin", Local(2024, 6, 10), 24h},
        TomorrowCase{"HalfASecondBefore", "Europe/Berlin", Local(2024, 6, 10, 24h - 500ms), 500ms},
        // Clocks jump 02:00 -> 03:00 on 31 March and 03:00 -> 02:00 on 27 October.
        TomorrowCase{"BerlinSpringBeforeTheJump", "Europe/Berlin", Local(2024, 3, 31, 1h), 22h},
        TomorrowCase{"BerlinSpringAfterTheJump", "Europe/Berlin", Local(2024, 3, 31, 23h), 1h},
        TomorrowCase{"BerlinAutumnBeforeTheChange", "Europe/Berlin", Local(2024, 10, 27, 1h), 24h},
        TomorrowCase{"BerlinAutumnAfterTheChange", "Europe/Berlin", Local(2024, 10, 27, 23h), 1h},
        // 02:00 -> 03:00 on 10 March and 02:00 -> 01:00 on 3 November.
        TomorrowCase{"NewYorkSpringBeforeTheJump", "America/New_York", Local(2024, 3, 10, 30min), 22h + 30min},
        TomorrowCase{"NewYorkAutumnBeforeTheChange", "America/New_York", Local(2024, 11, 3, 30min), 24h + 30min},
        TomorrowCase{"NewYorkAutumnAfterTheChange", "America/New_York", Local(2024, 11, 3, 23h + 30min), 30min}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::testing
