#include "platform/sdl/shape_cache.h"

#include <algorithm>
#include <cmath>

namespace zr {

namespace {

constexpr int kMaxSide = 4096;
constexpr std::int64_t kKeepFrames = 180;

// Signed distance (pixels) from a point to the edge; negative inside.
float RoundedDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
  float qx = std::abs(x) - (halfWidth - radius);
  float qy = std::abs(y) - (halfHeight - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float EllipseDistance(float x, float y, float halfWidth, float halfHeight) {
  float k = std::hypot(x / halfWidth, y / halfHeight);
  return (k - 1) * std::min(halfWidth, halfHeight);
}

}  // namespace

ShapeCache::~ShapeCache() {
  for (auto& [key, entry] : _entries) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ShapeCache::RoundedRectangle(int width, int height, int radius) {
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  return Get(Kind::Rounded, width, height, radius);
}

SDL_Texture* ShapeCache::Ellipse(int width, int height) { return Get(Kind::Ellipse, width, height, 0); }

SDL_Texture* ShapeCache::Get(Kind kind, int width, int height, int radius) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto key = std::make_tuple(kind, width, height, radius);
  auto found = _entries.find(key);
  if (found == _entries.end()) found = _entries.emplace(key, Entry{Make(kind, width, height, radius), 0}).first;
  found->second.lastUsed = _frame;
  return found->second.texture;
}

SDL_Texture* ShapeCache::Make(Kind kind, int width, int height, int radius) const {
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (mask == nullptr) return nullptr;
  float halfWidth = static_cast<float>(width) / 2, halfHeight = static_cast<float>(height) / 2;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Uint8*>(mask->pixels) + y * mask->pitch;
    for (int x = 0; x < width; ++x) {
      float px = static_cast<float>(x) + 0.5f - halfWidth, py = static_cast<float>(y) + 0.5f - halfHeight;
      float distance = kind == Kind::Rounded
                           ? RoundedDistance(px, py, halfWidth, halfHeight, static_cast<float>(radius))
                           : EllipseDistance(px, py, halfWidth, halfHeight);
      // One pixel of soft edge: smooth at any size.
      float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
      Uint8* pixel = row + x * 4;
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = static_cast<Uint8>(std::lround(coverage * 255));
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, mask);
  SDL_FreeSurface(mask);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void ShapeCache::EndFrame() {
  ++_frame;
  std::erase_if(_entries, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

}  // namespace zr
