#include "accounts/player_name.h"

#include "platform/utf8.h"

namespace zr {

std::optional<std::string> PlayerNameProblem(std::string_view name) {
  if (name.empty()) return "The name is empty.";
  if (!IsValidUtf8(name)) return "The name holds bytes that are not UTF-8 text.";
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Character character = *DecodeUtf8(name, at);
    if (IsControlCharacter(character.code)) return "The name holds a control character.";
    at += character.length;
  }
  if (Utf16Length(name) > kMaxPlayerNameLength)
    return "The name is longer than " + std::to_string(kMaxPlayerNameLength) + " characters.";
  return std::nullopt;
}

}  // namespace zr
