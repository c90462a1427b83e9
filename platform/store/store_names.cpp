/*
 * Defines which collection names, document IDs and field paths are accepted, and checks UTF-8 byte
 * by byte. Collection names and path segments share one ASCII rule, which also limits what a path
 * can bring into SQL text.
 */
#include "platform/store/store_names.h"

#include <cstdint>

#include "platform/store/value_json.h"

namespace zr {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ^[A-Za-z_][A-Za-z0-9_]{0,63}$, or with the first character a letter only.
bool IsName(std::string_view name, bool underscoreFirst) {
  if (name.empty() || name.size() > 64) return false;
  if (!(IsLetter(name[0]) || (underscoreFirst && name[0] == '_'))) return false;
  for (char c : name) {
    if (!(IsLetter(c) || IsDigit(c) || c == '_')) return false;
  }
  return true;
}

}  // namespace

bool IsValidCollectionName(std::string_view name) { return IsName(name, false); }

bool IsValidDocumentId(std::string_view id) {
  // The limit counts bytes, not characters: 128 two-byte characters just fit.
  if (id.empty() || id.size() > 256 || id == "." || id == "..") return false;
  return id.find('/') == std::string_view::npos && IsValidUtf8(id);
}

bool IsValidFieldPath(std::string_view path) {
  int segments = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    std::string_view segment = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    // An empty segment is not a name, so "", "a." and "a..b" all fail, while "a.b" passes as two
    // segments.
    if (!IsName(segment, true) || ++segments > kMaxDocumentDepth) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Splits without checking, so "a..b" gives "a", "" and "b", and an empty path gives one empty
// segment.
std::vector<std::string> SplitFieldPath(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    segments.emplace_back(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
    if (dot == std::string_view::npos) return segments;
    start = dot + 1;
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; a stray continuation byte such as 0x80
    // gives 0 and is refused.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask drops the length bits. For C3 A9 it is 0x1F, leaving 3; the next byte adds 0x29,
    // giving 3 * 64 + 41 = 233, or U+00E9.
    std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the two-byte minimum of 0x80, and
    // fails.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace zr
