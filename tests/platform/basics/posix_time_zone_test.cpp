#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix_time_zone.h"
#include "platform/time_zone.h"

namespace zr {
namespace {

using namespace std::chrono_literals;

// A POSIX rule and the tz database zone that keeps the same clocks in the
// years sampled.
struct SameClocks {
  const char* rule;
  const char* zone;
};

std::ostream& operator<<(std::ostream& out, const SameClocks& c) { return out << c.rule; }

class PosixRuleTest : public ::testing::TestWithParam<SameClocks> {};

// Every half hour of three years, both ways: the rule's offsets, local
// readings and the instants of readings (skipped and repeated ones included)
// match the database's.
TEST_P(PosixRuleTest, KeepsTheClocksOfTheMatchingZone) {
  const TimeZone rule(GetParam().rule);
  const TimeZone zone(GetParam().zone);
  ASSERT_TRUE(rule.IsKnown()) << rule.Problem();
  ASSERT_TRUE(zone.IsKnown());
  const UtcTime first{date::sys_days{date::year{2023} / 1 / 1}};
  const UtcTime last{date::sys_days{date::year{2026} / 1 / 1}};
  int mismatches = 0;
  for (UtcTime t = first; t < last && mismatches < 5; t += 30min) {
    const LocalTime reading{t.time_since_epoch()};
    if (rule.UtcOffset(t) != zone.UtcOffset(t) || rule.ToLocal(t) != zone.ToLocal(t) ||
        rule.ToUtc(reading) != zone.ToUtc(reading)) {
      ++mismatches;
      ADD_FAILURE() << GetParam().rule << " differs from " << GetParam().zone << " at " << date::format("%FT%TZ", t);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, PosixRuleTest,
                         ::testing::Values(SameClocks{"EST5EDT,M3.2.0,M11.1.0", "America/New_York"},
                                           SameClocks{"CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Berlin"},
                                           SameClocks{"AEST-10AEDT,M10.1.0,M4.1.0/3", "Australia/Sydney"},
                                           SameClocks{"NZST-12NZDT,M9.5.0,M4.1.0/3", "Pacific/Auckland"},
                                           SameClocks{"<+0330>-3:30", "Asia/Tehran"},
                                           SameClocks{"<-03>3", "America/Sao_Paulo"},
                                           SameClocks{"UTC0", "UTC"}));

TEST(PosixRuleTest, JulianDaysCountAsPosixHasThem) {
  // J60 is always March 1 (February 29 is never counted); 59 zero-based is
  // February 29 in a leap year.
  const TimeZone julian("AAA0BBB,J60/0,J300/0");
  const TimeZone zeroBased("AAA0BBB,59/0,300/0");
  ASSERT_TRUE(julian.IsKnown());
  ASSERT_TRUE(zeroBased.IsKnown());
  const UtcTime feb29{date::sys_days{date::year{2024} / 2 / 29}};
  const UtcTime mar1{date::sys_days{date::year{2024} / 3 / 1}};
  EXPECT_EQ(julian.UtcOffset(mar1 - 1s), 0s);
  EXPECT_EQ(julian.UtcOffset(mar1), 1h);
  EXPECT_EQ(zeroBased.UtcOffset(feb29 - 1s), 0s);
  EXPECT_EQ(zeroBased.UtcOffset(feb29), 1h);
}

TEST(PosixRuleTest, RefusesWhatItCannotReadAndSaysWhy) {
  const char* refused[] = {
      "CET-1CEST",                      // summer time without its rules
      "EST5EDT,M3.2.0",                 // no end rule
      "EST5EDT,M13.2.0,M11.1.0",        // no 13th month
      "EST5EDT,M3.6.0,M11.1.0",         // no 6th week
      "EST5EDT,J0,J100",                // J counts from 1
      "EST5EDT,M3.2.0,M11.1.0,extra",   // trailing text
      "E5",                             // name too short
      "<+03-3",                         // unclosed name
      "Mars/Olympus_Mons",              // neither a zone nor a rule
      "EST25",                          // offset beyond a day
  };
  for (const char* text : refused) {
    std::string problem;
    EXPECT_FALSE(PosixTimeZone::Parse(text, &problem)) << text;
    EXPECT_FALSE(problem.empty()) << text;
    const TimeZone zone(text);
    EXPECT_FALSE(zone.IsKnown()) << text;
    EXPECT_NE(zone.Problem().find(text), std::string::npos) << "the problem names the text: " << zone.Problem();
  }
}

}  // namespace
}  // namespace zr
