#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zr {

// Texts the game keeps are UTF-8; these read them a character (code point)
// at a time, for the places where text comes in from outside (typing, the
// command line) and the store's checks.

struct Utf8Character {
  std::uint32_t code = 0;
  std::size_t length = 0;  // bytes, 1 to 4
};

// The character starting at byte `at`, or nothing where the bytes there are
// not UTF-8 (a stray continuation byte, a cut or overlong sequence, a
// surrogate, a value past U+10FFFF).
std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

// Characters of a valid text.
std::size_t Utf8CharacterCount(std::string_view text);

// Its length in UTF-16 code units (characters past U+FFFF count twice), as
// name limits are counted.
std::size_t Utf16Length(std::string_view text);

// Control characters (C0, DEL, C1) have no place in a name or a typed text.
inline bool IsControlCharacter(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace zr
