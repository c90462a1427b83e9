/*
 * Decodes one UTF-8 character at a time, and builds validation and the two length counts on that
 * decoder by stepping through the text. Validation stops at the first malformed byte; the counts
 * take it as one character and go on.
 */
#include "platform/utf8.h"

namespace zr {

std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  const auto byte = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length; a continuation byte such as 0x82 matches none and
  // gives 0.
  const std::size_t length = byte < 0x80 ? 1
                             : (byte >> 5) == 0x6 ? 2
                             : (byte >> 4) == 0xE ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // The mask drops the length bits. For E2 82 AC it leaves 0x2, and the loop then makes 0x82 and
  // 0x20AC.
  std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes need, and is
  // refused.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Utf8Character{code, length};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, at);
    if (!character) return false;
    at += character->length;
  }
  return true;
}

std::size_t Utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, at);
    // Stepping one byte past a malformed one keeps the loop moving and lets decoding resume at the
    // next valid character.
    at += character ? character->length : 1;
  }
  return count;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, at);
    // Codes above 0xFFFF take a surrogate pair in UTF-16, so U+1F600 counts as 2 units from its 4
    // bytes.
    units += character && character->code > 0xFFFF ? 2 : 1;
    at += character ? character->length : 1;
  }
  return units;
}

}  // namespace zr
