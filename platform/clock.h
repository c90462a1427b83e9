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
class Clock {
 public:
  virtual ~Clock() = default;

  virtual UtcTime UtcNow() const = 0;
  // IANA name such as "Europe/Berlin". An unknown name is treated as "UTC".
  virtual std::string TimeZoneName() const = 0;

  LocalTime LocalNow() const;
  date::year_month_day LocalDate() const;
};

}  // namespace zr
