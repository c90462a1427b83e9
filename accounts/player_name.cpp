/*
 * Returns the first problem found; validity is tested before the loop because decoding steps
 * through the name by each character's byte length.
 */
#include "accounts/player_name.h"

#include "platform/engine/utf8.h"

namespace zr {

std::optional<std::string> PlayerNameProblem(std::string_view name) {
  if (name.empty()) return "The name is empty.";
  if (!Utf8::IsValid(name)) return "The name holds bytes that are not UTF-8 text.";
  for (std::size_t at = 0; at < name.size();) {
    std::size_t length = 1;
    const char32_t code = Utf8::DecodeAt(name, at, &length);
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return "The name holds a control character.";
    at += length;
  }
  // A character above U+FFFF counts as two units, so eight emoji of that kind fit and a ninth
  // makes 18.
  if (Utf8::CountUtf16Units(name) > kMaxPlayerNameLength)
    return "The name is longer than " + std::to_string(kMaxPlayerNameLength) + " characters.";
  return std::nullopt;
}

}  // namespace zr
