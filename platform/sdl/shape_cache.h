#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/engine/color.h"

namespace zr {

// Shapes drawn by code, made once per pixel size and kept as textures:
// copying a texture is far cheaper than filling triangles every frame, above
// all on the software renderer. Masks are white with smooth edges (tinted
// when drawn); gradients carry their colours (drawn untinted), so a gradient
// costs a copy, as a plain shape does. A rounded box's corners depend on its
// radius alone, so one small mask serves boxes of every size. Textures not drawn for a few frames go
// once the kept ones pass a memory budget, so a tile that pops in through many
// sizes does not pile them up, while the still parts of a screen that is
// redrawn only where it changes keep theirs.
class ShapeCache {
 public:
  explicit ShapeCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;
  ~ShapeCache();

  // nullptr when the size is empty or too large for a texture (callers then
  // fill the shape directly).
  // The corners of a rounded box of `radius`: a 2 x radius square whose
  // quarters are the box's four corners.
  SDL_Texture* Corners(int radius);
  SDL_Texture* Ellipse(int width, int height);
  // Shapes filled with a vertical gradient: `top` along the top row,
  // `bottom` along the bottom one, the shape's edge in the alpha.
  SDL_Texture* RoundedGradient(int width, int height, int radius, Color top, Color bottom);
  SDL_Texture* EllipseGradient(int width, int height, Color top, Color bottom);
  // A vertical gradient StripWidth pixels wide and `height` tall: copied
  // side by side at its own size it fills a rectangle of that height. (Not
  // stretched: the software renderer's stretched copies may lose a partly
  // clipped strip, and plain copies cost no more than a fill.)
  static constexpr int StripWidth = 128;
  SDL_Texture* GradientStrip(int height, Color top, Color bottom);
  // Ends a frame: drops the least recently drawn textures not drawn in the
  // last few frames while the kept ones take more than `budgetBytes`.
  void EndFrame(std::size_t budgetBytes);

 private:
  enum class Kind { Rounded, Ellipse, RoundedGradient, EllipseGradient, Strip };
  using Key = std::tuple<Kind, int, int, int, std::uint32_t, std::uint32_t>;
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::int64_t lastUsed = 0;
  };

  SDL_Texture* Get(Kind kind, int width, int height, int radius, Color top = {}, Color bottom = {});
  SDL_Texture* Make(Kind kind, int width, int height, int radius, Color top, Color bottom) const;
  // The pixels in the format of the renderer's current target.
  SDL_Texture* TargetFormatTexture(SDL_Surface* surface) const;

  SDL_Renderer* _renderer;
  std::map<Key, Entry> _entries;
  std::size_t _bytes = 0;
  std::int64_t _frame = 0;
};

}  // namespace zr
