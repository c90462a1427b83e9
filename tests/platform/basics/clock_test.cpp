/*
 * Checks how a fake clock turns UTC instants into local dates and times and back, mostly on days
 * when a zone's clocks jump. Each table-driven group has a case struct, a printer for its failure
 * messages and a list of cases; the test body builds a clock for the case's zone and compares its
 * answer with a fixed value. The last two tests instead keep one clock and change its zone or its
 * local time. The expected values rest on the historical rules in the time zone database, so that
 * data must cover the years used here.
 */
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/fake_clock.h"

namespace zr {
namespace {

using namespace std::chrono_literals;
using date::year_month_day;

// The time of day is added to midnight UTC as a plain duration, so a case can subtract 1us from
// the result to get the last instant before a boundary.
UtcTime Utc(int y, unsigned m, unsigned d, std::chrono::microseconds timeOfDay = 0us) {
  return UtcTime{date::sys_days{date::year{y} / m / d}} + timeOfDay;
}

// A reading on a wall clock with no zone attached. It can therefore name times that a zone skips
// or shows twice, which the last test needs.
LocalTime Local(int y, unsigned m, unsigned d, std::chrono::microseconds timeOfDay = 0us) {
  return LocalTime{date::local_days{date::year{y} / m / d}} + timeOfDay;
}

std::string Text(UtcTime t) { return date::format("%FT%TZ", t); }
std::string Text(year_month_day d) { return date::format("%F", d); }

// The instant each local date begins, and how long that day lasts, on the
// days where clocks jump. The expected instants are the zdump transitions.
struct MidnightCase {
  const char* zone;
  year_month_day day;
  UtcTime midnight;
  // Real time from this midnight to the next one: 23, 24 or 25 hours in the cases below.
  std::chrono::hours length;
  const char* why;
};

// GoogleTest prints the parameter of a failing case through this operator; it must stay in the
// namespace of the type to be found.
std::ostream& operator<<(std::ostream& out, const MidnightCase& c) { return out << c.zone << ", " << c.why; }

class LocalMidnightTest : public ::testing::TestWithParam<MidnightCase> {};

TEST_P(LocalMidnightTest, BeginsTheDayAndLastsUntilTheNext) {
  const MidnightCase& c = GetParam();
  // LocalMidnight is given its date, so the clock's own instant must not influence the answer; it
  // lies years away from all the cases.
  const FakeClock clock(Utc(2000, 1, 1), c.zone);
  const UtcTime begins = clock.LocalMidnight(c.day);
  // The length is the gap between two midnights. Berlin's 31 March 2024 begins at 23:00 UTC on the
  // 30th, in winter time, and the next day at 22:00 UTC on the 31st, in summer time: 23 hours.
  const UtcTime next = clock.LocalMidnight(NextDay(c.day));
  EXPECT_EQ(begins, c.midnight) << c.why << ": expected " << Text(c.midnight) << ", got " << Text(begins);
  EXPECT_EQ(next - begins, c.length) << c.why;
  EXPECT_EQ(clock.LocalDateOf(begins), c.day) << c.why << ": the first instant belongs to the day";
  EXPECT_NE(clock.LocalDateOf(begins - 1us), c.day) << c.why << ": the instant before does not";
}

// Apia's 30 December 2011 has no case of its own: its first instant already reads as the 31st, so
// the date check in the body could not hold. It is still covered as the day after the 29th, whose
// 24 hours end at 10:00 UTC on the 30th.
INSTANTIATE_TEST_SUITE_P(
    DaylightSavingDays, LocalMidnightTest,
    ::testing::Values(
        MidnightCase{"UTC", date::year{2024} / 2 / 29, Utc(2024, 2, 29), 24h, "UTC leap day"},
        MidnightCase{"Europe/Berlin", date::year{2024} / 3 / 15, Utc(2024, 3, 14, 23h), 24h, "ordinary day"},
        MidnightCase{"Europe/Berlin", date::year{2024} / 3 / 31, Utc(2024, 3, 30, 23h), 23h, "spring forward"},
        MidnightCase{"Europe/Berlin", date::year{2024} / 10 / 27, Utc(2024, 10, 26, 22h), 25h, "fall back"},
        MidnightCase{"America/New_York", date::year{2024} / 3 / 10, Utc(2024, 3, 10, 5h), 23h, "spring forward"},
        MidnightCase{"America/New_York", date::year{2024} / 11 / 3, Utc(2024, 11, 3, 4h), 25h, "fall back"},
        // Havana jumped from 23:59:59 to 01:00: the day starts at the jump.
        MidnightCase{"America/Havana", date::year{2010} / 3 / 14, Utc(2010, 3, 14, 5h), 23h, "midnight skipped"},
        // Havana went from 00:59:59 back to 00:00: the first of the two midnights.
        MidnightCase{"America/Havana", date::year{2010} / 10 / 31, Utc(2010, 10, 31, 4h), 25h, "midnight twice"},
        MidnightCase{"Asia/Beirut", date::year{2010} / 3 / 28, Utc(2010, 3, 27, 22h), 23h, "midnight skipped"},
        // Samoa skipped 30 December 2011 entirely: it "begins" where 31 December does.
        MidnightCase{"Pacific/Apia", date::year{2011} / 12 / 29, Utc(2011, 12, 29, 10h), 24h, "day before the skip"},
        MidnightCase{"Pacific/Apia", date::year{2011} / 12 / 31, Utc(2011, 12, 30, 10h), 24h, "day after the skip"}));

// The local date turns exactly at the local midnight, not at a UTC one.
struct DateCase {
  const char* zone;
  UtcTime now;
  year_month_day expected;
};

std::ostream& operator<<(std::ostream& out, const DateCase& c) { return out << c.zone << " at " << Text(c.now); }

class LocalDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(LocalDateTest, TurnsAtLocalMidnight) {
  const DateCase& c = GetParam();
  const FakeClock clock(c.now, c.zone);
  EXPECT_EQ(clock.LocalDate(), c.expected)
      << c.zone << " at " << Text(c.now) << ": expected " << Text(c.expected) << ", got " << Text(clock.LocalDate());
}

// Most cases come in pairs, one just before the date turns and one at the turn. The pair with the
// unknown zone name turns at midnight UTC, so such a name must behave like UTC.
INSTANTIATE_TEST_SUITE_P(
    DayBoundary, LocalDateTest,
    ::testing::Values(DateCase{"Europe/Berlin", Utc(2024, 3, 30, 23h) - 1us, date::year{2024} / 3 / 30},
                      DateCase{"Europe/Berlin", Utc(2024, 3, 30, 23h), date::year{2024} / 3 / 31},
                      DateCase{"Europe/Berlin", Utc(2024, 3, 31, 22h) - 1us, date::year{2024} / 3 / 31},
                      DateCase{"Europe/Berlin", Utc(2024, 3, 31, 22h), date::year{2024} / 4 / 1},
                      DateCase{"America/New_York", Utc(2024, 1, 1, 4h), date::year{2023} / 12 / 31},
                      DateCase{"America/New_York", Utc(2024, 1, 1, 5h), date::year{2024} / 1 / 1},
                      DateCase{"America/Havana", Utc(2010, 3, 14, 5h) - 1us, date::year{2010} / 3 / 13},
                      DateCase{"America/Havana", Utc(2010, 3, 14, 5h), date::year{2010} / 3 / 14},
                      DateCase{"Not/A_Zone", Utc(2024, 1, 1) - 1us, date::year{2023} / 12 / 31},
                      DateCase{"Not/A_Zone", Utc(2024, 1, 1), date::year{2024} / 1 / 1}));

// Real time left until the date turns; the wall-clock difference would be an
// hour off on a day the clocks change.
struct UntilMidnightCase {
  const char* zone;
  UtcTime now;
  std::chrono::microseconds expected;
  const char* why;
};

std::ostream& operator<<(std::ostream& out, const UntilMidnightCase& c) { return out << c.zone << ", " << c.why; }

class TimeUntilNextLocalMidnightTest : public ::testing::TestWithParam<UntilMidnightCase> {};

TEST_P(TimeUntilNextLocalMidnightTest, IsTheRealTimeLeft) {
  const UntilMidnightCase& c = GetParam();
  const FakeClock clock(c.now, c.zone);
  const auto left = clock.TimeUntilNextLocalMidnight();
  EXPECT_EQ(left, c.expected) << c.why << ": expected " << date::format("%T", c.expected) << ", got "
                              << date::format("%T", left);
  // Together these two checks pin the answer to the microsecond: after the whole span the date is
  // a new one, and one microsecond earlier it is still the old one.
  EXPECT_NE(clock.LocalDateOf(c.now + left), clock.LocalDate()) << c.why << ": the date has turned";
  EXPECT_EQ(clock.LocalDateOf(c.now + left - 1us), clock.LocalDate()) << c.why << ": not a moment before";
}

// At 01:00 on Berlin's 23-hour day the wall clock suggests 23 hours to midnight, but only 22 pass.
// At 01:00 on the 25-hour day 24 pass, because the repeated hour is still to come. In Beirut the
// hour from 23:00 is the repeated one, so 23:30 has 90 minutes left.
INSTANTIATE_TEST_SUITE_P(
    DaylightSavingDays, TimeUntilNextLocalMidnightTest,
    ::testing::Values(
        UntilMidnightCase{"America/New_York", Utc(2024, 6, 1, 22h + 30min), 5h + 30min, "18:30 local"},
        UntilMidnightCase{"Europe/Berlin", Utc(2024, 6, 1, 22h) - 1us, 1us, "one tick before"},
        UntilMidnightCase{"Europe/Berlin", Utc(2024, 3, 31), 22h, "01:00 on the 23-hour day"},
        UntilMidnightCase{"Europe/Berlin", Utc(2024, 10, 26, 23h), 24h, "01:00 on the 25-hour day"},
        UntilMidnightCase{"Asia/Beirut", Utc(2010, 10, 30, 20h + 30min), 1h + 30min, "23:30, then 23:00 again"},
        UntilMidnightCase{"America/Havana", Utc(2010, 3, 14, 4h), 1h, "23:00 before a skipped midnight"},
        UntilMidnightCase{"Pacific/Apia", Utc(2011, 12, 30, 9h), 1h, "23:00 before a skipped day"}));

// Wall-clock differences: what a midnight-to-midnight check measures.
struct WallClockCase {
  const char* zone;
  UtcTime earlier;
  UtcTime now;
  // The difference between the two local readings. It is negative when the clocks went back by
  // more than the real time that passed.
  std::chrono::microseconds expected;
  const char* why;
};

std::ostream& operator<<(std::ostream& out, const WallClockCase& c) { return out << c.zone << ", " << c.why; }

class WallClockSinceTest : public ::testing::TestWithParam<WallClockCase> {};

TEST_P(WallClockSinceTest, DiffersFromRealTimeAcrossJumps) {
  const WallClockCase& c = GetParam();
  const FakeClock clock(c.now, c.zone);
  EXPECT_EQ(clock.WallClockSince(c.earlier), c.expected) << c.why;
}

// Both Berlin cases run from one midnight to the next and must give 24 hours, although 23 and 25
// real hours pass.
INSTANTIATE_TEST_SUITE_P(
    DaylightSavingDays, WallClockSinceTest,
    ::testing::Values(
        WallClockCase{"Europe/Berlin", Utc(2024, 3, 30, 23h), Utc(2024, 3, 31, 22h), 24h, "midnights of a 23-hour day"},
        WallClockCase{"Europe/Berlin", Utc(2024, 10, 26, 22h), Utc(2024, 10, 27, 23h), 24h, "midnights of a 25-hour day"},
        WallClockCase{"America/New_York", Utc(2024, 11, 3, 5h + 30min), Utc(2024, 11, 3, 6h + 10min), -20min,
                      "01:30 EDT to 01:10 EST: 40 real minutes, 20 wall-clock minutes back"}));

TEST(FakeClockTest, AZoneChangeBetweenTwoReadsMovesEveryLocalValue) {
  // 23:30 UTC: already 6 March in Berlin, still the 5th in New York.
  FakeClock clock(Utc(2024, 3, 5, 23h + 30min), "Europe/Berlin");
  // Berlin is one hour ahead of UTC on this date, so the clock reads 00:30 and 23 h 30 min of the
  // day remain.
  EXPECT_EQ(clock.LocalDate(), date::year{2024} / 3 / 6);
  EXPECT_EQ(clock.LocalNow(), Local(2024, 3, 6, 30min));
  EXPECT_EQ(clock.TimeUntilNextLocalMidnight(), 23h + 30min);
  const UtcTime berlinMidnight = clock.LocalMidnight(clock.LocalDate());

  // Only the zone changes and the instant stays at 23:30 UTC. A local date or offset remembered
  // from the reads above would fail the checks that follow.
  clock.SetTimeZone("America/New_York");
  EXPECT_EQ(clock.LocalDate(), date::year{2024} / 3 / 5);
  EXPECT_EQ(clock.LocalNow(), Local(2024, 3, 5, 18h + 30min));
  EXPECT_EQ(clock.TimeUntilNextLocalMidnight(), 5h + 30min);
  // New York is five hours behind UTC on this date, so its midnight falls at 05:00 UTC. The kept
  // Berlin midnight is 23:00 UTC and therefore reads as 18:00.
  EXPECT_EQ(clock.LocalMidnight(clock.LocalDate()), Utc(2024, 3, 5, 5h));
  // An instant kept from before the change reads in the new zone.
  EXPECT_EQ(clock.ToLocal(berlinMidnight), Local(2024, 3, 5, 18h));
}

TEST(FakeClockTest, SetLocalNowPicksTheEarlierOfRepeatedReadingsAndTheJumpForSkippedOnes) {
  FakeClock clock(Utc(2024, 1, 1), "America/New_York");
  // An ordinary reading first: summer time is four hours behind UTC, so 18:30 becomes 22:30.
  clock.SetLocalNow(Local(2024, 6, 1, 18h + 30min));
  EXPECT_EQ(clock.UtcNow(), Utc(2024, 6, 1, 22h + 30min));
  // This reading comes twice, at 05:30 UTC in summer time and at 06:30 UTC in winter time; the
  // earlier one is expected.
  clock.SetLocalNow(Local(2024, 11, 3, 1h + 30min));
  EXPECT_EQ(clock.UtcNow(), Utc(2024, 11, 3, 5h + 30min)) << "01:30 EDT, not EST";
  // Clocks go from 02:00 straight to 03:00 here. Any reading in between has no instant of its own
  // and lands on the jump.
  clock.SetLocalNow(Local(2024, 3, 10, 2h + 30min));
  EXPECT_EQ(clock.UtcNow(), Utc(2024, 3, 10, 7h)) << "02:30 does not exist; the jump is at 07:00 UTC";
}

}  // namespace
}  // namespace zr
