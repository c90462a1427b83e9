#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zr {

inline constexpr std::size_t kAccountIdLength = 5;

// Exactly five of "0"-"9" and "A"-"Z". Typed IDs are checked with this before
// they are used as a document ID.
inline bool IsAccountID(std::string_view text) {
  return text.size() == kAccountIdLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
         });
}

}  // namespace zr
