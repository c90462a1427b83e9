#include "platform/digit_grouping.h"

#include <climits>
#include <stdexcept>

namespace zr {

namespace {

// One code point as UTF-8. The wide facet is read because its separator is a
// whole character in every codeset, where the narrow one may hold a single
// byte of a longer sequence.
std::string Utf8(wchar_t character) {
  const auto c = static_cast<char32_t>(character);
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool GroupsNothing(const std::string& groups) { return groups.empty() || groups[0] <= 0 || groups[0] == CHAR_MAX; }

}  // namespace

DigitGrouping DigitGroupingOf(const std::locale& locale) {
  const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
  const std::string groups = punct.grouping();
  const wchar_t separator = punct.thousands_sep();
  if (GroupsNothing(groups) || separator == L'\0') return DigitGrouping{};
  return DigitGrouping{Utf8(separator), groups};
}

DigitGrouping EnvironmentDigitGrouping() {
  try {
    return DigitGroupingOf(std::locale(""));
  } catch (const std::runtime_error&) {
    // The environment names a locale this machine does not have.
    return DigitGrouping{};
  }
}

}  // namespace zr
