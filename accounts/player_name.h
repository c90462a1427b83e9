#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// The longest display name, counted in UTF-16 code units as the register
// screen counts it.
inline constexpr std::size_t kMaxPlayerNameLength = 16;

// Why `name` cannot be a player's display name, as a sentence for the
// player; nothing when it can. A name is 1 to kMaxPlayerNameLength
// characters of UTF-8 text without control characters: the store refuses
// text that is not UTF-8, and would refuse the whole account with it.
std::optional<std::string> PlayerNameProblem(std::string_view name);

}  // namespace zr
