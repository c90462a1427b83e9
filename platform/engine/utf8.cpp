/*
 * Strict UTF-8 decoding, encoding, stepping and counting over byte strings, with no state kept
 * between calls. DecodeAt holds the decoding checks and reports how many bytes a unit takes. Next,
 * Previous, IsValid and the counting functions move by that length, so they agree on where units
 * begin, also in malformed text. Append goes the other way and builds the bytes from a code point.
 */
#include "platform/engine/utf8.h"

namespace zr::Utf8 {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t* length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  *length = 1;
  // ASCII is its own code point, so the length of 1 set above already fits.
  if (lead < 0x80) return lead;
  std::size_t needed = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    needed = 1, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    needed = 2, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    needed = 3, value = lead & 0x07, smallest = 0x10000;
  } else {
    return Replacement;
  }
  // `at + needed` is the index of the last byte required, so it must lie below the size.
  if (at + needed >= text.size()) return Replacement;
  for (std::size_t i = 1; i <= needed; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(byte)) return Replacement;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  // `smallest` catches overlong forms: C0 80 yields 0, below the 0x80 that two bytes must reach.
  // The length is still 1 here, so a refused sequence is stepped over byte by byte.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return Replacement;
  *length = needed + 1;
  return value;
}

std::size_t Next(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  std::size_t length = 1;
  DecodeAt(text, at, &length);
  return at + length;
}

std::size_t Previous(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  // A code point is at most four bytes: try the furthest start that decodes
  // to exactly `at`, else the single byte before it.
  for (std::size_t back = 4; back >= 2; --back) {
    // The indexes are unsigned, so `at - back` would wrap round near the start of the text.
    if (back > at) continue;
    std::size_t length = 1;
    DecodeAt(text, at - back, &length);
    if (length == back) return at - back;
  }
  return at - 1;
}

bool IsValid(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    // A genuine U+FFFD in the text takes three bytes; only a length of 1 marks an invalid byte.
    if (DecodeAt(text, at, &length) == Replacement && length == 1) return false;
    at += length;
  }
  return true;
}

void Append(std::string& text, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = Replacement;
  if (codePoint < 0x80) {
    text.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = Next(text, at)) ++count;
  return count;
}

std::size_t CountUtf16Units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t codePoint = DecodeAt(text, at, &length);
    // U+1F600 counts two, U+20AC one.
    units += codePoint > 0xFFFF ? 2 : 1;
    at += length;
  }
  return units;
}

std::size_t ByteOfCodePoint(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < index && at < text.size(); ++i) at = Next(text, at);
  return at;
}

}  // namespace zr::Utf8
