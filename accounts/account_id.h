#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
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

// An ID as stored or typed, as the ID it is: white space around it dropped
// and letters upper-cased ("ab12c " is AB12C). Whether the result is an ID
// at all is for IsAccountID to say.
inline std::string NormalizedAccountID(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string id(text);
  for (char& c : id) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return id;
}

}  // namespace zr
