#pragma once

#include <string>
#include <vector>

#include "shop/theme.h"

namespace zr {

// Every theme, and the themes of each rarity in the order the shop shows them.
// A valid catalogue has theme 1 (the default every account owns, free),
// unique positive IDs, at least one theme of each rarity, and each theme in
// exactly the ordered list of its rarity.
struct ThemeCatalogue {
  std::vector<Theme> allThemes;
  std::vector<Theme> orderedBasicThemes;
  std::vector<Theme> orderedRareThemes;
  std::vector<Theme> orderedUltimateThemes;
};

// The game's themes.
ThemeCatalogue DefaultThemeCatalogue();

// What breaks the rules above, one sentence per problem; empty when valid.
std::vector<std::string> CatalogueProblems(const ThemeCatalogue& catalogue);

}  // namespace zr
