#include "platform/time_zone.h"

#include <exception>
#include <map>
#include <mutex>

#include <date/tz.h>

#include "platform/posix_time_zone.h"

namespace zr {
namespace {

struct FoundZone {
  const date::time_zone* zone = nullptr;
  std::shared_ptr<const PosixTimeZone> rule;
  std::string problem;
};

// The tz database throws for an unknown name and when the OS database cannot
// be read; either way a POSIX rule is tried next.
FoundZone Find(std::string_view name) {
  FoundZone found;
  try {
    found.zone = date::locate_zone(name);
    return found;
  } catch (const std::exception&) {
  }
  std::string problem;
  if (auto rule = PosixTimeZone::Parse(name, &problem)) {
    found.rule = std::make_shared<const PosixTimeZone>(*rule);
  } else {
    found.problem = "\"" + std::string(name) + "\" is neither a zone of the tz database nor a POSIX TZ rule (" +
                    problem + ")";
  }
  return found;
}

// Zones are looked up on every local-time question; a failed look-up throws
// inside the tz library, so each name's answer is kept.
FoundZone Lookup(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, FoundZone, std::less<>> known;
  std::lock_guard lock(mutex);
  auto at = known.find(name);
  if (at == known.end()) at = known.emplace(std::string(name), Find(name)).first;
  return at->second;
}

}  // namespace

TimeZone::TimeZone(std::string_view name) {
  FoundZone found = Lookup(name);
  _zone = found.zone;
  _rule = std::move(found.rule);
  _problem = std::move(found.problem);
}

LocalTime TimeZone::ToLocal(UtcTime instant) const {
  if (_rule != nullptr) return _rule->ToLocal(instant);
  if (_zone == nullptr) return LocalTime{instant.time_since_epoch()};
  return _zone->to_local(instant);
}

UtcTime TimeZone::ToUtc(LocalTime reading) const {
  if (_rule != nullptr) return _rule->ToUtc(reading);
  if (_zone == nullptr) return UtcTime{reading.time_since_epoch()};
  return _zone->to_sys(reading, date::choose::earliest);
}

std::chrono::seconds TimeZone::UtcOffset(UtcTime instant) const {
  if (_rule != nullptr) return _rule->UtcOffset(instant);
  if (_zone == nullptr) return std::chrono::seconds{0};
  return _zone->get_info(instant).offset;
}

}  // namespace zr
