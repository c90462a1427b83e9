/*
 * Checks both directions of the conversion between UTC instants and JSON strings that hold a local
 * date and time with an offset. Written text is also read back and must give the same instant,
 * further cases cover other accepted spellings, and malformed text must give an empty optional.
 * Expected instants are built from calendar fields by Utc, independently of the converters under
 * test.
 */
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/local_date_time_json.h"
#include "platform/testing/fake_clock.h"

namespace zr {
namespace {

using namespace std::chrono_literals;

UtcTime Utc(int y, unsigned m, unsigned d, std::chrono::microseconds timeOfDay = 0us) {
  // Coarser durations convert to microseconds without loss, so callers can pass sums such as 5h +
  // 30min directly.
  return UtcTime{date::sys_days{date::year{y} / m / d}} + timeOfDay;
}

// Used for failure messages; %T prints fractions of a second at the time point's own precision, so
// small differences stay visible.
std::string Text(UtcTime t) { return date::format("%FT%TZ", t); }

struct WriteCase {
  UtcTime instant;
  const char* zone;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << Text(c.instant) << " in " << c.zone; }

class LocalDateTimeWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LocalDateTimeWriteTest, WritesTheLocalReadingWithItsOffsetAndReadsBackTheInstant) {
  const WriteCase& c = GetParam();
  const std::string json = LocalDateTimeToJson(c.instant, c.zone);
  EXPECT_EQ(json, c.expected);
  const std::optional<UtcTime> back = LocalDateTimeFromJson(json);
  // Stops before the dereference below if the text was not accepted.
  ASSERT_TRUE(back.has_value()) << json << " did not read back";
  EXPECT_EQ(*back, c.instant) << json << ": expected " << Text(c.instant) << ", got " << Text(*back);
}

// Trailing zeros of a fraction are dropped, so 250 ms is written as .25, and an unknown zone is
// written as UTC. In Kathmandu 18:15 plus 5:45 reaches midnight and moves the year on. Havana's
// row is the moment its clocks jump from 00:00 to 01:00. For Amsterdam the 32 seconds are dropped
// from both the reading and the offset, so 00:19 minus 00:19 still gives the original instant.
INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDateTimeWriteTest,
    ::testing::Values(
        WriteCase{Utc(2024, 3, 4, 23h), "Europe/Berlin", R"("2024-03-05T00:00:00+01:00")"},
        WriteCase{Utc(2024, 7, 1, 12h + 34min + 56s + 250ms), "Europe/Berlin", R"("2024-07-01T14:34:56.25+02:00")"},
        WriteCase{Utc(2024, 1, 1, 1us), "UTC", R"("2024-01-01T00:00:00.000001+00:00")"},
        WriteCase{Utc(2024, 1, 1, 999999us), "Unknown/Zone", R"("2024-01-01T00:00:00.999999+00:00")"},
        // The same wall-clock reading twice on the night clocks go back.
        WriteCase{Utc(2024, 11, 3, 5h + 30min), "America/New_York", R"("2024-11-03T01:30:00-04:00")"},
        WriteCase{Utc(2024, 11, 3, 6h + 30min), "America/New_York", R"("2024-11-03T01:30:00-05:00")"},
        WriteCase{Utc(2024, 12, 31, 18h + 15min), "Asia/Kathmandu", R"("2025-01-01T00:00:00+05:45")"},
        WriteCase{Utc(2010, 3, 14, 5h), "America/Havana", R"("2010-03-14T01:00:00-04:00")"},
        // Amsterdam's local mean time was +00:19:32; the text keeps whole minutes.
        WriteCase{Utc(1900, 1, 1), "Europe/Amsterdam", R"("1900-01-01T00:19:00+00:19")"}));

TEST(LocalDateTimeWriteTest, TakesTheZoneFromTheClock) {
  const FakeClock clock(Utc(2024, 3, 4, 23h), "Europe/Berlin");
  // At 23:00 UTC on March 4 it is already March 5 in Berlin, and the midnight of that local date
  // is the clock's own instant. Using the UTC date would give a result one day earlier.
  EXPECT_EQ(LocalDateTimeToJson(clock.LocalMidnight(clock.LocalDate()), clock), R"("2024-03-05T00:00:00+01:00")");
}

struct ReadCase {
  const char* json;
  UtcTime expected;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.json; }

class LocalDateTimeReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LocalDateTimeReadTest, ReadsTheInstant) {
  const ReadCase& c = GetParam();
  const std::optional<UtcTime> read = LocalDateTimeFromJson(c.json);
  ASSERT_TRUE(read.has_value()) << c.json;
  EXPECT_EQ(*read, c.expected) << c.json << ": expected " << Text(c.expected) << ", got " << Text(*read);
}

INSTANTIATE_TEST_SUITE_P(
    AcceptedForms, LocalDateTimeReadTest,
    ::testing::Values(ReadCase{R"("2024-03-05T00:00:00+01:00")", Utc(2024, 3, 4, 23h)},
                      ReadCase{R"("2024-03-05T00:00:00+0100")", Utc(2024, 3, 4, 23h)},
                      ReadCase{R"("2024-03-05T00:00:00Z")", Utc(2024, 3, 5)},
                      ReadCase{R"("2024-03-05T00:00:00-00:00")", Utc(2024, 3, 5)},
                      ReadCase{R"("2024-03-05T00:00:00.5-0530")", Utc(2024, 3, 5, 5h + 30min + 500ms)},
                      ReadCase{R"("2024-03-05T10:20:30.1234567+02:00")", Utc(2024, 3, 5, 8h + 20min + 30s + 123456us)},
                      ReadCase{R"("2024-03-05T10:20:30.000001Z")", Utc(2024, 3, 5, 10h + 20min + 30s + 1us)},
                      ReadCase{R"("2024-02-29T23:59:59+14:00")", Utc(2024, 2, 29, 9h + 59min + 59s)},
                      ReadCase{" \"2024-03-05T00:00:00Z\"\n", Utc(2024, 3, 5)},
                      ReadCase{R"("\u0032024-03-05T00:00:00Z")", Utc(2024, 3, 5)}));

class LocalDateTimeBadTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LocalDateTimeBadTextTest, ReadsAsAbsent) {
  EXPECT_FALSE(LocalDateTimeFromJson(GetParam()).has_value()) << GetParam();
}

// Several rows sit just past an accepted form. Seven fraction digits are read but eight are
// refused, and February 29 is valid in 2024 but not in 2023, so the calendar is checked as well as
// the shape. Offset minutes stop at 59 and hours below 24. A refusal must be an empty result,
// since an exception would fail the test.
INSTANTIATE_TEST_SUITE_P(
    BadTexts, LocalDateTimeBadTextTest,
    ::testing::Values("", "null", "42", R"("")", "\"", R"("2024-03-05T00:00:00Z)", R"(["2024-03-05T00:00:00Z"])",
                      "2024-03-05T00:00:00Z",                    // no quotes
                      R"("2024-03-05T00:00:00Z" "x")",           // text after the literal
                      R"("2024-03-05")", R"("2024-03-05T00:00")",
                      R"("2024-03-05T00:00:00")",                // no offset: no instant
                      R"("2024-03-05 00:00:00Z")", R"("2024-3-05T00:00:00Z")", R"("24-03-05T00:00:00Z")",
                      R"("2023-02-29T00:00:00Z")", R"("2024-13-01T00:00:00Z")", R"("2024-00-10T00:00:00Z")",
                      R"("2024-03-05T24:00:00Z")", R"("2024-03-05T00:60:00Z")", R"("2024-03-05T00:00:60Z")",
                      R"("2024-03-05T00:00:00.Z")", R"("2024-03-05T00:00:00.12345678Z")",
                      R"("2024-03-05T00:00:00+1:00")", R"("2024-03-05T00:00:00+01:0")", R"("2024-03-05T00:00:00+01")",
                      R"("2024-03-05T00:00:00+01:60")", R"("2024-03-05T00:00:00+24:00")",
                      R"("2024-03-05T00:00:00Zjunk")", R"("2024-03-05T00:00:00z")", R"("-024-03-05T00:00:00Z")",
                      R"("2024-03-05T0a:00:00Z")", "\"2024-03-05T00:00:00\xd9\xa0Z\"",
                      "\"2024-03-05T00:00:00\xff\""));

}  // namespace
}  // namespace zr
