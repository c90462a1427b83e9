#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace zr {

// Shapes drawn by code, as white masks with smooth edges made once per pixel
// size and kept as textures (tinted when drawn): copying a texture is far
// cheaper than filling triangles every frame, above all on the software
// renderer. Masks not drawn for a while are dropped, so a tile that pops in
// through many sizes does not pile them up.
class ShapeCache {
 public:
  explicit ShapeCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;
  ~ShapeCache();

  // nullptr when the size is empty or too large for a texture (callers then
  // fill the shape directly).
  SDL_Texture* RoundedRectangle(int width, int height, int radius);
  SDL_Texture* Ellipse(int width, int height);
  void EndFrame();

 private:
  enum class Kind { Rounded, Ellipse };
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::int64_t lastUsed = 0;
  };

  SDL_Texture* Get(Kind kind, int width, int height, int radius);
  SDL_Texture* Make(Kind kind, int width, int height, int radius) const;

  SDL_Renderer* _renderer;
  std::map<std::tuple<Kind, int, int, int>, Entry> _entries;
  std::int64_t _frame = 0;
};

}  // namespace zr
