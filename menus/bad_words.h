#pragma once

#include <string>
#include <vector>

namespace zr {

// The register screen's name filter: 48 lower-case entries (profanity,
// sexual terms and slurs, a few milder words and common spellings that dodge
// a filter). A name is refused when any of them occurs anywhere in it.
std::vector<std::string> DefaultBadWords();

}  // namespace zr
