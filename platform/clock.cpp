#include "platform/clock.h"

#include "platform/time_zone.h"

namespace zr {

LocalTime Clock::LocalNow() const { return ToLocal(UtcNow()); }

date::year_month_day Clock::LocalDate() const { return LocalDateOf(UtcNow()); }

LocalTime Clock::ToLocal(UtcTime instant) const { return TimeZone(TimeZoneName()).ToLocal(instant); }

date::year_month_day Clock::LocalDateOf(UtcTime instant) const {
  return date::year_month_day{date::floor<date::days>(ToLocal(instant))};
}

UtcTime Clock::ToUtc(LocalTime reading) const { return TimeZone(TimeZoneName()).ToUtc(reading); }

UtcTime Clock::LocalMidnight(date::year_month_day day) const {
  // to_sys maps a skipped midnight to the jump, which is the first instant
  // whose local date is `day` (or a later one, if the whole day was skipped).
  return TimeZone(TimeZoneName()).ToUtc(LocalTime{date::local_days{day}});
}

std::chrono::microseconds Clock::TimeUntilNextLocalMidnight() const {
  // One zone and one "now" for the whole computation, so a zone change or a
  // tick in between cannot mix two days.
  const TimeZone zone(TimeZoneName());
  const UtcTime now = UtcNow();
  const date::year_month_day today{date::floor<date::days>(zone.ToLocal(now))};
  return zone.ToUtc(LocalTime{date::local_days{NextDay(today)}}) - now;
}

std::chrono::microseconds Clock::WallClockSince(UtcTime earlier) const {
  const TimeZone zone(TimeZoneName());
  return zone.ToLocal(UtcNow()) - zone.ToLocal(earlier);
}

date::year_month_day NextDay(date::year_month_day day) {
  return date::year_month_day{date::sys_days{day} + date::days{1}};
}

std::string FileNameStamp(UtcTime instant) {
  return date::format("%Y%m%dT%H%M%SZ", std::chrono::floor<std::chrono::seconds>(instant));
}

}  // namespace zr
