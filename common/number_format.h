#pragma once

#include <cctype>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/digit_grouping.h"

namespace zr {

// Header-only, so every subsystem can show counts without linking the shell.
// Screens pass the device's grouping (GenericUtility::numberGrouping).

// Counts and coin amounts as the screens show them: a whole number with its
// digits grouped as `grouping` says ("1,025" by default, "1.025" in German,
// "12,34,567" in threes then twos).
inline std::string FormatN0(std::int64_t value, const DigitGrouping& grouping) {
  // Digits of the magnitude as unsigned, so the most negative value works too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  // Where separators go, in digits counted from the right, nearest first.
  std::vector<std::size_t> breaks;
  std::size_t taken = 0;
  for (std::size_t g = 0; g < grouping.groups.size();) {
    const char size = grouping.groups[g];
    if (size <= 0 || size == CHAR_MAX) break;
    taken += static_cast<std::size_t>(size);
    if (taken >= digits.size()) break;
    breaks.push_back(taken);
    if (g + 1 < grouping.groups.size()) ++g;  // the last size repeats
  }
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!breaks.empty() && digits.size() - i == breaks.back()) {
      grouped += grouping.separator;
      breaks.pop_back();
    }
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

// Reads a number written that way back. `grouping`'s separator may stand
// between any digits (the text may come from a grouping in other sizes);
// surrounding ASCII spaces are ignored. Empty, non-numeric or out-of-range
// text gives nullopt.
inline std::optional<std::int64_t> ParseN0(std::string_view text, const DigitGrouping& grouping) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::string_view separator = grouping.separator;
  // A separator only counts between digits: "1,000" but not ",1" or "1,".
  if (text.empty()) return std::nullopt;
  if (!separator.empty() && (text.starts_with(separator) || text.ends_with(separator))) return std::nullopt;
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                       : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  while (!text.empty()) {
    if (!separator.empty() && text.starts_with(separator)) {
      text.remove_prefix(separator.size());
      continue;
    }
    const char c = text.front();
    text.remove_prefix(1);
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (negative) return static_cast<std::int64_t>(0 - magnitude);
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace zr
