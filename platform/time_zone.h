#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace date {
class time_zone;
}

namespace zr {

class PosixTimeZone;

// A zone of the OS tz database, found by IANA name, or a POSIX TZ rule
// ("EST5EDT,M3.2.0,M11.1.0", see posix_time_zone.h). Anything else, or a
// device without the database, behaves as UTC: the game keeps working on UTC
// dates instead of failing, and Problem() says why.
class TimeZone {
 public:
  explicit TimeZone(std::string_view name);

  // False when the name was not found and the zone stands in as UTC.
  bool IsKnown() const { return _zone != nullptr || _rule != nullptr; }
  // Why the name names no zone; empty when it does.
  const std::string& Problem() const { return _problem; }

  LocalTime ToLocal(UtcTime instant) const;

  // The instant a wall-clock reading denotes. A reading that occurs twice
  // (clocks set back) gives the earlier instant; a reading skipped by a jump
  // forward gives the instant of the jump.
  UtcTime ToUtc(LocalTime reading) const;

  // Local time minus UTC at that instant.
  std::chrono::seconds UtcOffset(UtcTime instant) const;

 private:
  const date::time_zone* _zone = nullptr;
  std::shared_ptr<const PosixTimeZone> _rule;
  std::string _problem;
};

}  // namespace zr
