#pragma once

#include <chrono>
#include <string>

#include <date/date.h>

namespace zr {

// A UTC instant and a local wall-clock value, both to the microsecond.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;
using LocalTime = date::local_time<std::chrono::microseconds>;

// The device's clock and time zone. Backends supply only "now" and the zone's
// IANA name; every local-calendar rule the game uses (local date, local
// midnight, the next day, wall-clock differences) is derived here from the tz
// database, never by adding fixed offsets, so it holds on daylight-saving days.
//
// The helpers read the zone on every call, so a zone change between two calls
// is seen by the second.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual UtcTime UtcNow() const = 0;
  // IANA name such as "Europe/Berlin", or a POSIX TZ rule. An unknown name is
  // treated as "UTC".
  virtual std::string TimeZoneName() const = 0;

  LocalTime LocalNow() const;
  date::year_month_day LocalDate() const;

  // The wall-clock reading and the local date of an instant in the current zone.
  LocalTime ToLocal(UtcTime instant) const;
  date::year_month_day LocalDateOf(UtcTime instant) const;
  // The instant a wall-clock reading denotes in the current zone (the rules
  // of TimeZone::ToUtc for readings that occur twice or never).
  UtcTime ToUtc(LocalTime reading) const;

  // The instant a local date begins: its midnight. Where clocks are set back
  // across midnight, the first of the two midnights; where a jump forward
  // skips midnight (or the whole day), the first instant after the jump.
  UtcTime LocalMidnight(date::year_month_day day) const;

  // Real time from now until the next local date begins: from a midnight it is
  // 23 or 25 hours on daylight-saving days, so a countdown reaches zero exactly
  // when the date turns.
  std::chrono::microseconds TimeUntilNextLocalMidnight() const;

  // The local wall-clock time now minus the wall-clock reading of `earlier`,
  // both in the current zone. Unlike the real elapsed time (UtcNow() - earlier),
  // 00:00 of one day and 00:00 of the next are 24 hours apart by this measure,
  // even on the days clocks change.
  std::chrono::microseconds WallClockSince(UtcTime earlier) const;
};

// "20240305T140000Z": an instant as a part of a file name (sorts by time,
// holds no ':').
std::string FileNameStamp(UtcTime instant);

// The calendar date after `day`.
date::year_month_day NextDay(date::year_month_day day);

}  // namespace zr
