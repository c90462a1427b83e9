#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

// UTF-8 text as the input field and the game's name rules read it. Decoding
// is strict: an overlong form, a surrogate, a value past U+10FFFF or a cut
// sequence is not a code point; each of its bytes counts as one unit that
// decodes to U+FFFD, so no text can make a loop stall or overrun.
namespace Utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

// The code point starting at byte `at` (which must be < text.size()), and
// the byte length it takes (1 for an invalid byte).
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t* length);
// The byte index after the unit starting at `at`; text.size() at the end.
std::size_t Next(std::string_view text, std::size_t at);
// The byte index of the unit before `at`; 0 at the start.
std::size_t Previous(std::string_view text, std::size_t at);
// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);
// Appends the UTF-8 form of `codePoint`; a surrogate or a value past
// U+10FFFF appends U+FFFD.
void Append(std::string& text, char32_t codePoint);
std::size_t CountCodePoints(std::string_view text);
// Length in 16-bit units, as UTF-16 counts it: code points past U+FFFF take
// two (a surrogate pair), every other one, and every invalid byte, one.
std::size_t CountUtf16Units(std::string_view text);
// The byte index of the `index`-th code point (text.size() past the end).
std::size_t ByteOfCodePoint(std::string_view text, std::size_t index);

}  // namespace Utf8

}  // namespace zr
