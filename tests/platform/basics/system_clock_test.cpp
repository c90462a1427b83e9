/*
 * Checks how a zone name is chosen from the TZ value, a timezone file and a localtime link, and
 * that the clock reads the current UTC time. Each table row is laid out in its own temporary
 * folder and handed over as a set of sources, so the machine's own settings play no part. A source
 * that is missing or names no usable zone gives way to the next, with UTC at the end.
 */
#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/system_clock.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Each source as the device may hold it; nullptr: the source is missing.
struct ZoneCase {
  const char* why;
  const char* tzVariable;
  const char* timezoneFile;
  const char* localtimeTarget;
  const char* expected;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ZoneCase& c) { return out << c.why; }

class DeviceTimeZoneNameTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DeviceTimeZoneNameTest, TakesTheFirstSourceNamingAKnownZone) {
  const ZoneCase& c = GetParam();
  const TempFolder folder;
  // Both paths are filled in for every case, so a missing source is a path where nothing exists.
  // Only TZ has a separate state for being absent.
  DeviceZoneSources sources{std::nullopt, folder.Path() / "timezone", folder.Path() / "localtime"};
  if (c.tzVariable != nullptr) sources.tzVariable = c.tzVariable;
  if (c.timezoneFile != nullptr) WriteBytes(sources.timezoneFile, c.timezoneFile);
  // Creating a link does not require its target to exist, so the cases do not depend on the zone
  // files installed on the machine for this step.
  if (c.localtimeTarget != nullptr) fs::create_symlink(c.localtimeTarget, sources.localtimeLink);
  EXPECT_EQ(DeviceTimeZoneName(sources), c.expected) << c.why;
}

// A leading colon is dropped, so ":<+03>-3" gives "<+03>-3". A POSIX rule is kept whole when it
// states its changeover dates; "CET-1CEST" has none, so the file is used and its "\r\n" is
// trimmed.
INSTANTIATE_TEST_SUITE_P(
    Sources, DeviceTimeZoneNameTest,
    ::testing::Values(
        ZoneCase{"TZ first", "Europe/Berlin", "Europe/Paris\n", "/usr/share/zoneinfo/Asia/Tokyo", "Europe/Berlin"},
        ZoneCase{"TZ with POSIX colon", ":America/New_York", nullptr, nullptr, "America/New_York"},
        ZoneCase{"TZ as a zoneinfo path", ":/usr/share/zoneinfo/Asia/Tokyo", nullptr, nullptr, "Asia/Tokyo"},
        ZoneCase{"TZ unknown, so the file", "Not/A_Zone", "Europe/Paris\n", nullptr, "Europe/Paris"},
        ZoneCase{"TZ as a POSIX rule", "EST5EDT,M3.2.0,M11.1.0", "Europe/Paris\n", nullptr, "EST5EDT,M3.2.0,M11.1.0"},
        ZoneCase{"TZ as a POSIX rule after a colon", ":<+03>-3", nullptr, nullptr, "<+03>-3"},
        ZoneCase{"TZ summer time without rules is refused", "CET-1CEST", "Europe/Paris\r\n", nullptr, "Europe/Paris"},
        ZoneCase{"no TZ, file", nullptr, "Europe/Paris\n", "/usr/share/zoneinfo/Asia/Tokyo", "Europe/Paris"},
        ZoneCase{"empty file, so the link", nullptr, "", "/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        ZoneCase{"relative link", nullptr, nullptr, "../usr/share/zoneinfo/America/Havana", "America/Havana"},
        ZoneCase{"link outside zoneinfo", nullptr, nullptr, "/tmp/whatever", "UTC"},
        ZoneCase{"nothing at all", nullptr, nullptr, nullptr, "UTC"}));

// The parameterised suite is registered under the prefix "Sources/", so this plain test can share
// its name without a clash.
TEST(DeviceTimeZoneNameTest, SaysWhichSourceItCouldNotUse) {
  const TempFolder folder;
  DeviceZoneSources sources{"Mars/Olympus_Mons", folder.Path() / "timezone", folder.Path() / "localtime"};
  WriteBytes(sources.timezoneFile, "Europe/Paris\n");
  LogCapture log;
  EXPECT_EQ(DeviceTimeZoneName(sources), "Europe/Paris");
  // An ASSERT, because the lines below index the first entry and must not run on an empty log.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("$TZ"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("Mars/Olympus_Mons"), std::string::npos) << log.Lines()[0];
}

TEST(SystemClockTest, ReadsTheSystemsUtcTime) {
  const SystemClock clock;
  // Rounded down so that a clock value cut to microseconds still passes: if now were 1.7 µs cut to
  // 1 µs, an unrounded start of 1.5 µs would seem later. The end needs no rounding, since cutting
  // only makes a time earlier.
  const auto before = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  const UtcTime now = clock.UtcNow();
  const auto after = std::chrono::system_clock::now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace zr
