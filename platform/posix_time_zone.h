#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zr {

// A zone written as a POSIX TZ rule, as $TZ may hold one: a standard time
// with its offset and, optionally, a summer time with its offset and the two
// rules of when it starts and ends. "EST5EDT,M3.2.0,M11.1.0", "<+03>-3",
// "UTC0", "AEST-10AEDT,M10.1.0,M4.1.0/3". The offsets count hours west of
// UTC, as POSIX has them; rule dates are Jn (1-365, February 29 never
// counted), n (0-365) or Mm.w.d (week 5 is the last); a rule's time (2:00 when
// absent) is local time then in effect and may be negative or reach 167 hours.
class PosixTimeZone {
 public:
  // The zone, or nothing with the reason in *problem. A summer time without
  // its rules is refused: systems disagree about the rules then.
  static std::optional<PosixTimeZone> Parse(std::string_view text, std::string* problem);

  // Local time minus UTC at that instant.
  std::chrono::seconds UtcOffset(UtcTime instant) const;
  LocalTime ToLocal(UtcTime instant) const { return LocalTime{(instant + UtcOffset(instant)).time_since_epoch()}; }
  // A reading that occurs twice gives the earlier instant; a skipped one the
  // instant of the jump.
  UtcTime ToUtc(LocalTime reading) const;

  struct Rule {
    enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay };
    Kind kind = Kind::MonthWeekDay;
    int day = 0;    // Jn, n, or the weekday of Mm.w.d (0 = Sunday)
    int month = 0;  // Mm.w.d only
    int week = 0;   // Mm.w.d only, 5 = last
    std::chrono::seconds time{std::chrono::hours{2}};
  };

 private:
  // The instants summer time starts and ends in the year that local standard
  // time of `instant` falls in.
  UtcTime SummerStart(date::year year) const;
  UtcTime SummerEnd(date::year year) const;
  bool InSummer(UtcTime instant) const;

  std::chrono::seconds _standardOffset{0};
  std::optional<std::chrono::seconds> _summerOffset;
  Rule _start;
  Rule _end;
};

}  // namespace zr
