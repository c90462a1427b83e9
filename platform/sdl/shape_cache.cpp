/*
 * Draws shapes pixel by pixel into surfaces, turns them into textures and hands the same texture
 * out again for the same kind, size, radius and colours. The public getters all go through Get,
 * which calls Make on a miss and stamps the entry with the current frame number. EndFrame advances
 * that number and uses the stamps to choose what to destroy once the byte total passes the budget.
 * The cache owns its textures, so callers must not destroy them or hold them past EndFrame. It
 * must itself go before the renderer, which frees its textures when destroyed.
 */
#include "platform/sdl/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zr {

namespace {

constexpr int kMaxSide = 4096;
// Textures drawn in this many of the latest frames always stay.
constexpr std::int64_t kKeepFrames = 2;

// Signed distance (pixels) from a point to the edge; negative inside. The
// square root only where a corner's arc is the nearest edge.
float RoundedDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
  // `qx` and `qy` measure from the inner box that is left when the radius is taken off each side.
  // In a 20 x 10 box with radius 3, the point (10, 0) gives 3 and -2, so 3 - 3 = 0, on the edge;
  // the centre gives -7 and -2, so -2 - 3 = -5.
  float qx = std::abs(x) - (halfWidth - radius);
  float qy = std::abs(y) - (halfHeight - radius);
  float outside = qx > 0 && qy > 0 ? std::sqrt(qx * qx + qy * qy) : std::max(std::max(qx, qy), 0.0f);
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float EllipseDistance(float x, float y, float halfWidth, float halfHeight) {
  float u = x / halfWidth, v = y / halfHeight;
  // Only an estimate away from the edge, scaled by the shorter half: 0 on the edge, and -5 at the
  // centre of a 20 x 10 ellipse.
  return (std::sqrt(u * u + v * v) - 1) * std::min(halfWidth, halfHeight);
}

std::uint32_t Packed(Color color) {
  return static_cast<std::uint32_t>(color.r) << 24 | static_cast<std::uint32_t>(color.g) << 16 |
         static_cast<std::uint32_t>(color.b) << 8 | color.a;
}

Color Between(Color top, Color bottom, float t) {
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
}

}  // namespace

ShapeCache::~ShapeCache() {
  for (auto& [key, entry] : _entries) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ShapeCache::Corners(int radius) { return Get(Kind::Rounded, 2 * radius, 2 * radius, radius); }

SDL_Texture* ShapeCache::Ellipse(int width, int height) { return Get(Kind::Ellipse, width, height, 0); }

SDL_Texture* ShapeCache::RoundedGradient(int width, int height, int radius, Color top, Color bottom) {
  // More than half the shorter side would turn the inner box inside out. The limit also lets such
  // radii share one texture: in 40 x 20, radius 50 becomes 10.
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  return Get(Kind::RoundedGradient, width, height, radius, top, bottom);
}

SDL_Texture* ShapeCache::EllipseGradient(int width, int height, Color top, Color bottom) {
  return Get(Kind::EllipseGradient, width, height, 0, top, bottom);
}

SDL_Texture* ShapeCache::GradientStrip(int height, Color top, Color bottom) {
  return Get(Kind::Strip, StripWidth, height, 0, top, bottom);
}

SDL_Texture* ShapeCache::Get(Kind kind, int width, int height, int radius, Color top, Color bottom) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  Key key{kind, width, height, radius, Packed(top), Packed(bottom)};
  auto found = _entries.find(key);
  if (found == _entries.end()) {
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // A texture that could not be made is kept as nullptr too, so it is not tried again while the
    // entry lasts.
    found = _entries.emplace(key, Entry{Make(kind, width, height, radius, top, bottom), bytes, 0}).first;
    _bytes += bytes;
  }
  found->second.lastUsed = _frame;
  return found->second.texture;
}

SDL_Texture* ShapeCache::Make(Kind kind, int width, int height, int radius, Color top, Color bottom) const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return nullptr;
  const bool gradient = kind == Kind::RoundedGradient || kind == Kind::EllipseGradient || kind == Kind::Strip;
  const bool rounded = kind == Kind::Rounded || kind == Kind::RoundedGradient;
  float halfWidth = static_cast<float>(width) / 2, halfHeight = static_cast<float>(height) / 2;
  for (int y = 0; y < height; ++y) {
    // The first row is exactly the top colour, the last exactly the bottom one.
    float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
    Color row = gradient ? Between(top, bottom, t) : Color{255, 255, 255, 255};
    auto* pixels = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      float coverage = 1;
      if (kind != Kind::Strip) {
        // Measured at the pixel's centre, so a straight edge stays sharp: in a width of 4 the
        // first pixel is at -1.5, 0.5 inside, and gets full coverage.
        float px = static_cast<float>(x) + 0.5f - halfWidth, py = static_cast<float>(y) + 0.5f - halfHeight;
        float distance = rounded ? RoundedDistance(px, py, halfWidth, halfHeight, static_cast<float>(radius))
                                 : EllipseDistance(px, py, halfWidth, halfHeight);
        // One pixel of soft edge: smooth at any size.
        coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
      }
      // RGBA32 names the byte order, so red comes first in memory on any machine.
      Uint8* pixel = pixels + x * 4;
      pixel[0] = row.r;
      pixel[1] = row.g;
      pixel[2] = row.b;
      pixel[3] = static_cast<Uint8>(std::lround(coverage * static_cast<float>(row.a)));
    }
  }
  // An opaque strip is kept in the target's own format, to be copied as it
  // is, with no blending: as cheap as a fill.
  const bool opaque = kind == Kind::Strip && top.a == 255 && bottom.a == 255;
  SDL_Texture* texture = opaque ? TargetFormatTexture(surface) : SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* ShapeCache::TargetFormatTexture(SDL_Surface* surface) const {
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Texture* target = SDL_GetRenderTarget(_renderer)) SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
  if (converted == nullptr) return SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_Texture* texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
  if (texture != nullptr) SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch);
  SDL_FreeSurface(converted);
  return texture;
}

void ShapeCache::EndFrame(std::size_t budgetBytes) {
  ++_frame;
  if (_bytes <= budgetBytes) return;
  std::vector<std::map<Key, Entry>::iterator> old;
  for (auto it = _entries.begin(); it != _entries.end(); ++it) {
    // The counter has already moved on, so a texture drawn in the frame just ended is 1 old. At 3
    // it may go.
    if (_frame - it->second.lastUsed > kKeepFrames) old.push_back(it);
  }
  std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : old) {
    if (_bytes <= budgetBytes) break;
    _bytes -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    _entries.erase(it);
  }
}

}  // namespace zr
