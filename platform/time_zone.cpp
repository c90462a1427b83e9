#include "platform/time_zone.h"

#include <exception>

#include <date/tz.h>

namespace zr {
namespace {

// The tz database throws for an unknown name and when the OS database cannot
// be read; both mean "use UTC" to the game.
const date::time_zone* FindZone(std::string_view name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TimeZone::TimeZone(std::string_view name) : _zone(FindZone(name)) {}

LocalTime TimeZone::ToLocal(UtcTime instant) const {
  if (_zone == nullptr) return LocalTime{instant.time_since_epoch()};
  return _zone->to_local(instant);
}

UtcTime TimeZone::ToUtc(LocalTime reading) const {
  if (_zone == nullptr) return UtcTime{reading.time_since_epoch()};
  return _zone->to_sys(reading, date::choose::earliest);
}

std::chrono::seconds TimeZone::UtcOffset(UtcTime instant) const {
  if (_zone == nullptr) return std::chrono::seconds{0};
  return _zone->get_info(instant).offset;
}

}  // namespace zr
