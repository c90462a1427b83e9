#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/color.h"

namespace zr {

enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse };

// How a sprite without a picture file is drawn by code. Every colour of it is
// multiplied with the image's own colour, as a tint multiplies a picture, so
// a white fill shows the image's colour exactly.
struct SpriteStyle {
  SpriteShape shape = SpriteShape::Rectangle;
  Color fill;
  std::optional<Color> fillBottom;  // a vertical gradient from fill to this
  // A rim of this colour along the shape's edge, `outlineWidth` canvas units
  // wide: the whole shape is painted in it first and the fill is painted over
  // the inside (a translucent fill therefore blends with the rim's colour).
  std::optional<Color> outline;
  float outlineWidth = 0;
};

// Resolves the sprite names images carry ("tile", "themes/classic/tile_back").
// A PNG file at <assets>/<name>.png is the picture; otherwise the sprite is a
// shape: a style registered for the name, else one guessed from the name's
// words (tiles, panels, buttons, sockets, bars and keys are rounded boxes;
// circles, dots, knobs and coins are round; the rest are plain rectangles).
// Textures are loaded once and kept; a missing or broken file is looked for
// once (a broken one is logged).
class SpriteLibrary {
 public:
  SpriteLibrary(SDL_Renderer* renderer, std::filesystem::path assetsFolder);
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;
  ~SpriteLibrary();

  // The picture for a name, or nullptr when it is drawn by code.
  SDL_Texture* Texture(const std::string& name);
  SpriteStyle StyleOf(const std::string& name) const;
  void SetStyle(std::string name, SpriteStyle style) { _styles[std::move(name)] = style; }

  static SpriteShape ShapeForName(std::string_view name);

 private:
  SDL_Texture* Load(const std::string& name) const;

  SDL_Renderer* _renderer;
  std::filesystem::path _assets;
  std::map<std::string, SDL_Texture*, std::less<>> _textures;  // nullptr: no picture
  std::map<std::string, SpriteStyle, std::less<>> _styles;
};

}  // namespace zr
