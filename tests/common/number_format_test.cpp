/*
 * Checks FormatN0 and ParseN0, which turn 64-bit integers into locale-grouped text and back. The
 * first table is used both ways: a value must give exactly its text, and that text must give the
 * value again. The second table is for parsing alone, with text the formatter would not write:
 * loose grouping that is accepted, and malformed or out-of-range input that must give nullopt.
 * Both draw on the groupings defined at the top.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zr {
namespace {

// The "C" locale's; de_DE's; fr_FR's (a narrow no-break space); threes then
// twos, as in India; one group of three and no more; no grouping at all.
const DigitGrouping kPlain{};
// The second string holds group sizes as byte values, counted from the right, and the last size
// repeats. So "\3\3" here groups just as the single "\3" of kFrench does.
const DigitGrouping kGerman{".", "\3\3"};
const DigitGrouping kFrench{"\u202f", "\3"};
// Three digits, then twos: 1234567 becomes 12,34,567.
const DigitGrouping kIndian{",", "\3\2"};
// CHAR_MAX ends the grouping, so the digits left of the first group stay together: 1234 567.
const DigitGrouping kOnce{" ", std::string("\3") + static_cast<char>(CHAR_MAX)};
const DigitGrouping kNone{",", ""};

TEST(NumberFormatTest, GroupsDigitsAsTheLocaleDoes) {
  struct Case {
    const char* locale;
    const DigitGrouping& grouping;
    std::int64_t value;
    std::string text;
  };
  // The smallest value has no positive counterpart in 64 bits, so a formatter that simply negates
  // its input would overflow on it. 999 and 1000 sit on either side of the first separator.
  const Case cases[] = {
      {"plain", kPlain, 0, "0"},
      {"plain", kPlain, 7, "7"},
      {"plain", kPlain, 999, "999"},
      {"plain", kPlain, 1000, "1,000"},
      {"plain", kPlain, 1025, "1,025"},
      {"plain", kPlain, 100000, "100,000"},
      {"plain", kPlain, 1234567, "1,234,567"},
      {"plain", kPlain, -1, "-1"},
      {"plain", kPlain, -12500, "-12,500"},
      {"plain", kPlain, std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {"plain", kPlain, std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
      {"German", kGerman, 999, "999"},
      {"German", kGerman, 1000, "1.000"},
      {"German", kGerman, -1234567, "-1.234.567"},
      {"French", kFrench, 1000, "1\u202f000"},
      {"French", kFrench, 12345678, "12\u202f345\u202f678"},
      {"Indian", kIndian, 1234567, "12,34,567"},
      {"Indian", kIndian, 100000, "1,00,000"},
      {"Indian", kIndian, 999, "999"},
      {"once", kOnce, 1234567, "1234 567"},
      {"none", kNone, 1234567, "1234567"},
  };
  for (const Case& c : cases) {
    const std::string got = FormatN0(c.value, c.grouping);
    EXPECT_EQ(got, c.text) << c.locale << " " << c.value << ": expected \"" << c.text << "\", got \"" << got << "\"";
    // Parsing has to use the grouping the text was written with; "1.000" is a number to kGerman
    // but not to kPlain.
    EXPECT_EQ(ParseN0(c.text, c.grouping), std::optional<std::int64_t>(c.value)) << c.locale << " \"" << c.text << "\"";
  }
}

TEST(NumberFormatTest, ReadsLooseGroupingAndRefusesWhatIsNoNumber) {
  struct Case {
    const DigitGrouping& grouping;
    const char* text;
    std::optional<std::int64_t> value;
  };
  // Separators may stand anywhere between digits, so "10,00" reads as 1000, but not at either end.
  // The two 19-digit rows lie one past each limit and must be refused, not wrapped. In the last
  // row an octal escape takes at most three digits, so "\200000" is one byte followed by three
  // zeros.
  const Case cases[] = {
      {kPlain, "1000", 1000},
      {kPlain, "10,00", 1000},
      {kPlain, "  1,025 ", 1025},
      {kPlain, "", std::nullopt},
      {kPlain, "   ", std::nullopt},
      {kPlain, "-", std::nullopt},
      {kPlain, ",100", std::nullopt},
      {kPlain, "100,", std::nullopt},
      {kPlain, "1.5", std::nullopt},
      {kPlain, "12a", std::nullopt},
      {kPlain, "+5", std::nullopt},
      {kPlain, "9,223,372,036,854,775,808", std::nullopt},
      {kPlain, "-9,223,372,036,854,775,809", std::nullopt},
      {kGerman, "1,000", std::nullopt},
      {kGerman, ".100", std::nullopt},
      {kFrench, "1 000", std::nullopt},
      {kFrench, "\u202f100", std::nullopt},
      {kFrench, "100\u202f", std::nullopt},
      // Two of the three bytes of the separator (in octal) are no separator.
      {kFrench, "1\342\200000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseN0(c.text, c.grouping), c.value) << "text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace zr
