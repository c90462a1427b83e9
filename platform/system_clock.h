#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace zr {

// Where the device names its time zone, in the order they are tried.
struct DeviceZoneSources {
  std::optional<std::string> tzVariable;     // $TZ: "Europe/Berlin", ":Europe/Berlin", a zoneinfo path or a POSIX rule
  std::filesystem::path timezoneFile;        // one line naming the zone (/etc/timezone)
  std::filesystem::path localtimeLink;       // symlink into a zoneinfo folder (/etc/localtime)
};

// The sources of this machine: $TZ, /etc/timezone, /etc/localtime.
DeviceZoneSources SystemZoneSources();

// The first source that names a zone of the tz database or holds a POSIX TZ
// rule, else "UTC". Each source that holds something unusable is logged.
std::string DeviceTimeZoneName(const DeviceZoneSources& sources);

// The system's UTC clock and the device's zone. The zone is read once, when the
// clock is made: the game makes one at start-up, so a changed zone is seen on
// the next run.
class SystemClock : public Clock {
 public:
  SystemClock();

  UtcTime UtcNow() const override;
  std::string TimeZoneName() const override { return _zoneName; }

 private:
  std::string _zoneName;
};

}  // namespace zr
