/*
 * Finds the device's time zone name and reads the current UTC time. SystemZoneSources says where
 * to look, DeviceTimeZoneName takes the first candidate that TimeZone knows, and the SystemClock
 * constructor runs both and keeps the name. A source that is absent, unreadable or empty is
 * skipped silently.
 */
#include "platform/system_clock.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/time_zone.h"

namespace zr {
namespace {

// "Europe/Berlin" from ":Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin"
// or "../usr/share/zoneinfo/Europe/Berlin".
std::string ZoneNameFrom(std::string text) {
  if (!text.empty() && text.front() == ':') text.erase(0, 1);
  constexpr std::string_view folder = "zoneinfo/";
  // In "/usr/share/zoneinfo/Europe/Berlin" the folder is found at 11, so 20 characters go and
  // "Europe/Berlin" is left. Text without the folder, such as a POSIX rule, passes through
  // unchanged.
  const std::size_t at = text.rfind(folder);
  if (at != std::string::npos) text.erase(0, at + folder.size());
  return text;
}

// An empty first line gives an empty string rather than nullopt; DeviceTimeZoneName skips both.
std::optional<std::string> FirstLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::optional<std::string> LinkTargetOf(const std::filesystem::path& link) {
  std::error_code error;
  // With an error_code, a missing path or a regular file is reported as an error instead of
  // thrown, and counts as no candidate.
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  if (error) return std::nullopt;
  return target.string();
}

}  // namespace

DeviceZoneSources SystemZoneSources() {
  DeviceZoneSources sources{std::nullopt, "/etc/timezone", "/etc/localtime"};
  if (const char* tz = std::getenv("TZ")) sources.tzVariable = tz;
  return sources;
}

std::string DeviceTimeZoneName(const DeviceZoneSources& sources) {
  // All three sources are read before the first is judged; the paired text names the source in the
  // log line.
  const std::pair<std::string, std::optional<std::string>> candidates[] = {
      {"$TZ", sources.tzVariable},
      {sources.timezoneFile.string(), FirstLineOf(sources.timezoneFile)},
      {sources.localtimeLink.string(), LinkTargetOf(sources.localtimeLink)},
  };
  for (const auto& [source, candidate] : candidates) {
    if (!candidate || candidate->empty()) continue;
    std::string name = ZoneNameFrom(*candidate);
    const TimeZone zone(name);
    if (zone.IsKnown()) return name;
    // A zone the player set and the game cannot use is said, not passed over.
    Log("The time zone in " + source + " is not used: " + zone.Problem() + ".");
  }
  return "UTC";
}

SystemClock::SystemClock() : _zoneName(DeviceTimeZoneName(SystemZoneSources())) {}

UtcTime SystemClock::UtcNow() const {
  // The system clock may tick finer than a microsecond; floor rounds to the earlier one, before
  // 1970 as well.
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

}  // namespace zr
