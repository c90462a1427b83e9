#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zr {

// The JSON text of a local date-time, as kept in preferences: a JSON string
// literal, quotes included, holding the ISO 8601 local date and time with up
// to seven fractional digits (trailing zeros dropped, none when zero) and the
// zone's UTC offset at that instant:
//   "2024-03-05T00:00:00+01:00"   "2024-07-01T14:34:56.25-04:00"
//
// Writing takes the instant and the zone to show it in (an unknown zone is
// UTC). Reading gives the instant back, whatever zone it was written in; it
// accepts "Z" and offsets with or without a colon, and reads any other text as
// absent. A seventh fractional digit is below the microsecond and is dropped.
std::string LocalDateTimeToJson(UtcTime instant, std::string_view zoneName);
std::string LocalDateTimeToJson(UtcTime instant, const Clock& clock);

std::optional<UtcTime> LocalDateTimeFromJson(std::string_view json);

}  // namespace zr
