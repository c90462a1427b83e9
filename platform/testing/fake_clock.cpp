/*
 * Converts a wall-clock reading in the zone held at that moment, so SetTimeZone must come before
 * SetLocalNow.
 */
#include "platform/testing/fake_clock.h"

#include "platform/time_zone.h"

namespace zr {

void FakeClock::SetLocalNow(LocalTime reading) { _now = TimeZone(_zoneName).ToUtc(reading); }

}  // namespace zr
