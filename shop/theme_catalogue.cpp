/*
 * Builds the game's catalogue from a constant table and checks a catalogue against the rules of
 * ThemeCatalogue. DefaultThemeCatalogue turns each row into a Theme and stores it twice, in
 * allThemes and in the list of its rarity, so the order of the rows is also the order within each
 * list. CatalogueProblems only reads, and gathers its findings in one list instead of stopping at
 * the first.
 */
#include "shop/theme_catalogue.h"

#include <algorithm>
#include <set>

namespace zr {

namespace {

// One row of kThemes. Rows are filled by position, so a field added or moved here must be added or
// moved in each row. The three flags are neighbours of the same type, and swapping two of them
// would still compile.
struct ThemeSpec {
  std::int32_t id;
  const char* displayName;
  const char* folder;  // under "themes/"
  ThemeRarity rarity;
  std::int32_t coinCost;
  bool isFeatured;
  bool isExclusive;
  bool hasPreview;
  ThemePalette palette;
};

// Prices against the coin table: a won daily pays roughly 30 to 100 coins and
// an advert 25, so a Basic theme is one or two days of play, a Rare one about
// a week and an Ultra one a few weeks.
const ThemeSpec kThemes[] = {
    {1, "Classic", "classic", ThemeRarity::Basic, 0, false, false, false,
     {{250, 248, 240, 255}, {232, 228, 215, 255}, {210, 204, 190, 255}, {190, 184, 170, 255}, {255, 255, 255, 255},
      {40, 40, 40, 255}}},
    {2, "Meadow", "meadow", ThemeRarity::Basic, 150, false, false, false,
     {{214, 240, 200, 255}, {168, 214, 150, 255}, {120, 170, 100, 255}, {96, 140, 80, 255}, {246, 252, 238, 255},
      {24, 48, 20, 255}}},
    {3, "Slate", "slate", ThemeRarity::Basic, 250, false, false, false,
     {{96, 108, 124, 255}, {58, 66, 78, 255}, {44, 50, 60, 255}, {72, 82, 96, 255}, {226, 232, 240, 255},
      {30, 36, 46, 255}}},
    {4, "Sunset", "sunset", ThemeRarity::Rare, 600, true, false, true,
     {{255, 183, 94, 255}, {214, 80, 96, 255}, {120, 44, 70, 255}, {160, 70, 90, 255}, {255, 240, 222, 255},
      {72, 20, 30, 255}}},
    {5, "Deep Sea", "deep_sea", ThemeRarity::Rare, 750, false, false, false,
     {{24, 110, 150, 255}, {8, 40, 80, 255}, {6, 30, 60, 255}, {20, 70, 110, 255}, {220, 245, 255, 255},
      {8, 40, 80, 255}}},
    {6, "Sakura", "sakura", ThemeRarity::Rare, 900, false, false, true,
     {{255, 228, 236, 255}, {246, 190, 210, 255}, {220, 150, 175, 255}, {200, 130, 160, 255}, {255, 250, 252, 255},
      {80, 20, 48, 255}}},
    {7, "Aurora", "aurora", ThemeRarity::Ultra, 1800, true, false, true,
     {{20, 24, 60, 255}, {30, 110, 110, 255}, {16, 40, 60, 255}, {40, 80, 110, 255}, {200, 255, 230, 255},
      {16, 40, 60, 255}}},
    {8, "Royal Gold", "royal_gold", ThemeRarity::Ultra, 2500, false, true, true,
     {{40, 20, 60, 255}, {20, 10, 30, 255}, {60, 40, 20, 255}, {110, 80, 30, 255}, {250, 220, 130, 255},
      {50, 30, 10, 255}}},
};

// The asset paths are derived from the folder name, so a row names its folder once. For theme 4
// the folder "sunset" gives "themes/sunset/icon", "themes/sunset/tile_back" and so on.
Theme Build(const ThemeSpec& spec) {
  const std::string folder = std::string("themes/") + spec.folder + "/";
  Theme theme;
  theme.id = spec.id;
  theme.displayName = spec.displayName;
  theme.icon = folder + "icon";
  // An empty path makes PreviewOrBackground fall back to the background: theme 1 yields
  // "themes/classic/background", theme 4 "themes/sunset/preview".
  theme.previewTemplate = spec.hasPreview ? folder + "preview" : "";
  theme.backgroundTemplate = folder + "background";
  theme.tileBack = folder + "tile_back";
  theme.tileSocket = folder + "tile_socket";
  theme.tileContiner = folder + "tile_container";
  theme.tileFront = folder + "tile_front";
  theme.rarity = spec.rarity;
  theme.isFeatured = spec.isFeatured;
  theme.isExclusive = spec.isExclusive;
  theme.coinCost = spec.coinCost;
  theme.palette = spec.palette;
  return theme;
}

// Returns a pointer into the catalogue passed in, valid only while that catalogue stays in place.
// DefaultThemeCatalogue dereferences the result, so a new rarity needs its case here before a
// table row can use it.
std::vector<Theme>* ListOf(ThemeCatalogue& catalogue, ThemeRarity rarity) {
  switch (rarity) {
    case ThemeRarity::Basic:
      return &catalogue.orderedBasicThemes;
    case ThemeRarity::Rare:
      return &catalogue.orderedRareThemes;
    case ThemeRarity::Ultra:
      return &catalogue.orderedUltimateThemes;
  }
  return nullptr;
}

int Appearances(const std::vector<Theme>& list, std::int32_t id) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [id](const Theme& t) { return t.id == id; }));
}

void CheckIds(const ThemeCatalogue& catalogue, std::vector<std::string>& problems) {
  std::set<std::int32_t> seen;
  for (const Theme& theme : catalogue.allThemes) {
    if (theme.id <= 0) problems.push_back("Theme \"" + theme.displayName + "\" has an ID that is not positive.");
    // The second member of insert's result is false when the ID was already in the set, so an ID
    // carried by three themes is reported twice.
    if (!seen.insert(theme.id).second) problems.push_back("Theme ID " + std::to_string(theme.id) + " is used twice.");
  }
  auto first = std::find_if(catalogue.allThemes.begin(), catalogue.allThemes.end(),
                            [](const Theme& t) { return t.id == 1; });
  // The cost can only be read when theme 1 was found, since the end iterator must not be
  // dereferenced.
  if (first == catalogue.allThemes.end()) {
    problems.push_back("There is no theme 1, the theme every new account owns.");
  } else if (first->coinCost != 0) {
    problems.push_back("Theme 1 is owned by every account and must cost nothing.");
  }
}

void CheckLists(const ThemeCatalogue& catalogue, std::vector<std::string>& problems) {
  const std::pair<const std::vector<Theme>*, ThemeRarity> lists[] = {
      {&catalogue.orderedBasicThemes, ThemeRarity::Basic},
      {&catalogue.orderedRareThemes, ThemeRarity::Rare},
      {&catalogue.orderedUltimateThemes, ThemeRarity::Ultra},
  };
  for (const auto& [list, rarity] : lists) {
    // Messages name a rarity by its number, so an empty Ultra list is reported as rarity 2.
    const std::string name = std::to_string(static_cast<int>(rarity));
    if (list->empty()) problems.push_back("The list of rarity " + name + " is empty.");
    for (const Theme& theme : *list) {
      if (theme.rarity != rarity) problems.push_back("\"" + theme.displayName + "\" is in the list of another rarity.");
      // Catches a theme that is listed but unknown to allThemes. The loop further down checks the
      // other direction, from allThemes to the lists.
      if (Appearances(catalogue.allThemes, theme.id) == 0) {
        problems.push_back("\"" + theme.displayName + "\" is listed but missing from allThemes.");
      }
    }
  }
  for (const Theme& theme : catalogue.allThemes) {
    int listed = 0;
    // Adds up the appearances in all three lists: a forgotten theme gives 0, and one that sits in
    // two lists, or twice in the same list, gives 2. Matching is by ID, so listed themes that
    // share an ID fail here as well.
    for (const auto& entry : lists) listed += Appearances(*entry.first, theme.id);
    if (listed != 1) problems.push_back("\"" + theme.displayName + "\" is not in exactly one ordered list.");
  }
}

}  // namespace

ThemeCatalogue DefaultThemeCatalogue() {
  ThemeCatalogue catalogue;
  for (const ThemeSpec& spec : kThemes) {
    Theme theme = Build(spec);
    // This copies the theme, and the next line moves it away. In the opposite order the rarity
    // list would receive a moved-from theme.
    ListOf(catalogue, theme.rarity)->push_back(theme);
    catalogue.allThemes.push_back(std::move(theme));
  }
  return catalogue;
}

std::vector<std::string> CatalogueProblems(const ThemeCatalogue& catalogue) {
  std::vector<std::string> problems;
  CheckIds(catalogue, problems);
  CheckLists(catalogue, problems);
  return problems;
}

}  // namespace zr
