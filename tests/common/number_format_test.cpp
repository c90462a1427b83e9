#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zr {
namespace {

TEST(NumberFormatTest, GroupsDigitsInThrees) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1025, "1,025"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1, "-1"},
      {-12500, "-12,500"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatN0(c.value), c.text) << "value " << c.value;
    EXPECT_EQ(ParseN0(c.text), std::optional<std::int64_t>(c.value)) << "text " << c.text;
  }
}

TEST(NumberFormatTest, ReadsLooseGroupingAndRefusesWhatIsNoNumber) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {"1000", 1000},
      {"10,00", 1000},
      {"  1,025 ", 1025},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {",100", std::nullopt},
      {"100,", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"+5", std::nullopt},
      {"9,223,372,036,854,775,808", std::nullopt},
      {"-9,223,372,036,854,775,809", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseN0(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace zr
