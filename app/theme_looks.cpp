#include "app/theme_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zr {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// The colour darkened (factor below 1) or lightened towards white (above 1).
Color Shade(Color color, float factor) {
  auto channel = [factor](std::uint8_t value) {
    const float v = static_cast<float>(value);
    const float shaded = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
    return static_cast<std::uint8_t>(std::lround(std::clamp(shaded, 0.0f, 255.0f)));
  };
  return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

Color WithAlpha(Color color, std::uint8_t alpha) {
  color.a = alpha;
  return color;
}

SpriteStyle Background(const ThemePalette& palette) {
  return {.shape = SpriteShape::Rectangle,
          .fill = palette.backgroundTop,
          .fillBottom = palette.backgroundBottom,
          .outline = std::nullopt,
          .outlineWidth = 0};
}

// A card of the background with a rim of the board's colour: the shop's
// preview and the theme's icon.
SpriteStyle Card(const ThemePalette& palette, float rim) {
  return {.shape = SpriteShape::RoundedRectangle,
          .fill = palette.backgroundTop,
          .fillBottom = palette.backgroundBottom,
          .outline = palette.tileBack,
          .outlineWidth = rim};
}

// The panel behind the guess slots lets the background show through a little.
SpriteStyle Container(const ThemePalette& palette) {
  return {.shape = SpriteShape::RoundedRectangle,
          .fill = WithAlpha(palette.container, 215),
          .fillBottom = std::nullopt,
          .outline = WithAlpha(Shade(palette.container, 0.75f), 215),
          .outlineWidth = 6};
}

// The guess slots: sunk into the container, a shade darker at the rim.
SpriteStyle Socket(const ThemePalette& palette) {
  return {.shape = SpriteShape::RoundedRectangle,
          .fill = palette.tileBack,
          .fillBottom = std::nullopt,
          .outline = Shade(palette.tileBack, 0.8f),
          .outlineWidth = 5};
}

// Empty history sockets and the grid's face-down tiles. The boards tint these
// themselves (the grid with the palette's tile back), so the fill stays white
// and only the rim carries the theme.
SpriteStyle TileBack(const ThemePalette& palette) {
  return {.shape = SpriteShape::RoundedRectangle,
          .fill = kWhite,
          .fillBottom = std::nullopt,
          .outline = Shade(palette.tileBack, 0.8f),
          .outlineWidth = 6};
}

// The grid tile's face is a frame: the tile's coloured face is drawn inset
// over it, so this shows only as the border around the letter's square.
SpriteStyle TileFront(const ThemePalette& palette) {
  return {.shape = SpriteShape::Rectangle,
          .fill = Shade(palette.tileBack, 0.85f),
          .fillBottom = std::nullopt,
          .outline = std::nullopt,
          .outlineWidth = 0};
}

}  // namespace

void RegisterThemeLooks(SpriteLibrary& sprites, const std::vector<Theme>& themes) {
  for (const Theme& theme : themes) {
    const ThemePalette& palette = theme.palette;
    sprites.SetStyle(theme.backgroundTemplate, Background(palette));
    if (!theme.previewTemplate.empty()) sprites.SetStyle(theme.previewTemplate, Card(palette, 12));
    sprites.SetStyle(theme.icon, Card(palette, 8));
    sprites.SetStyle(theme.tileContiner, Container(palette));
    sprites.SetStyle(theme.tileSocket, Socket(palette));
    sprites.SetStyle(theme.tileBack, TileBack(palette));
    sprites.SetStyle(theme.tileFront, TileFront(palette));
  }
}

}  // namespace zr
