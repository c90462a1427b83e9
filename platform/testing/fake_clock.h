#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "platform/clock.h"

namespace zr {

// A clock a test sets: the instant and the zone, each changeable between two
// reads. Starts at 2024-01-01 00:00:00 UTC in "UTC".
class FakeClock : public Clock {
 public:
  FakeClock() = default;
  FakeClock(UtcTime now, std::string zoneName) : _now(now), _zoneName(std::move(zoneName)) {}

  UtcTime UtcNow() const override { return _now; }
  std::string TimeZoneName() const override { return _zoneName; }

  void SetUtcNow(UtcTime now) { _now = now; }
  // Sets the instant by its wall-clock reading in the current zone. A reading
  // that occurs twice means the earlier instant; a skipped one, the jump.
  void SetLocalNow(LocalTime reading);
  void Advance(std::chrono::microseconds by) { _now += by; }
  void SetTimeZone(std::string zoneName) { _zoneName = std::move(zoneName); }

 private:
  UtcTime _now = date::sys_days{date::year{2024} / 1 / 1};
  std::string _zoneName = "UTC";
};

}  // namespace zr
