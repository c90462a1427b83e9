#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/store/conflict_rule.h"

namespace zr {

// The game's rule for each collection whose documents merge when a write
// made from an older copy reaches the shared store. Collections without a
// rule (the friends list, written by transactions) keep the write as made.
std::vector<std::pair<std::string, ConflictRule>> GameConflictRules();

}  // namespace zr
