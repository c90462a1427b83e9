#pragma once

#include <locale>
#include <string>

namespace zr {

// How a locale groups the digits of a whole number: the separator between
// groups (UTF-8, maybe several bytes, such as the narrow no-break space of
// French) and the group sizes as std::numpunct::grouping() gives them: the
// first is the rightmost group, the last repeats, and a size of 0 or CHAR_MAX
// ends the grouping (the digits to its left stand together). The default is
// "," in threes: "1,234,567".
struct DigitGrouping {
  std::string separator = ",";
  std::string groups = "\3";

  bool operator==(const DigitGrouping&) const = default;
};

// The grouping of `locale`. A locale that groups no digits (the "C" and POSIX
// locales) gives the default.
DigitGrouping DigitGroupingOf(const std::locale& locale);

// The grouping of the user's locale as the environment names it (LC_ALL,
// LC_NUMERIC, LANG); the default when that locale is not installed. The
// program reads it once at start; nothing here changes the process's locale.
DigitGrouping EnvironmentDigitGrouping();

}  // namespace zr
