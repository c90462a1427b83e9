#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/color.h"
#include "shop/theme_rarity.h"

namespace zr {

// Colours a front-end can paint a theme with when it draws by code instead of
// images: the scene background as a vertical gradient, the panel behind the
// board, empty tile sockets, the unscored tile face and the letters on it.
struct ThemePalette {
  Color backgroundTop;
  Color backgroundBottom;
  Color container;
  Color tileBack;
  Color tileFace;
  Color text;
};

// One visual skin of the boards. Images and templates are named by asset path
// ("themes/classic/tile_front"); the front-end resolves them.
struct Theme {
  std::int32_t id = 0;
  std::string displayName;
  std::string icon;
  // The shop preview; empty when the theme has none and its background
  // stands in (see PreviewOrBackground).
  std::string previewTemplate;
  std::string backgroundTemplate;
  // Empty sockets of history rows, and the back face of grid tiles.
  std::string tileBack;
  // The guess slots of the tile-drag board.
  std::string tileSocket;
  // The panel behind the tile-drag board's play area.
  std::string tileContiner;
  // The front face of grid tiles.
  std::string tileFront;
  ThemeRarity rarity = ThemeRarity::Basic;
  bool isFeatured = false;
  // A catalogue marker only; nothing behaves differently for it.
  bool isExclusive = false;
  std::int32_t coinCost = 0;
  ThemePalette palette;

  const std::string& PreviewOrBackground() const {
    return previewTemplate.empty() ? backgroundTemplate : previewTemplate;
  }
};

}  // namespace zr
