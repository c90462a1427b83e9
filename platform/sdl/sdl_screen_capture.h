#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/screen_capture.h"

namespace zr {

// Reads the last drawn frame. The frame is drawn into a texture of the
// drawable's size (the frame target) and only then shown, so its pixels can
// still be read at any time until the next frame is drawn.
class SdlScreenCapture final : public ScreenCapture {
 public:
  SdlScreenCapture(SDL_Renderer* renderer, SDL_Texture*& frameTarget) : _renderer(renderer), _frame(frameTarget) {}

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  bool CapturePng(const PixelRect& rect, const std::filesystem::path& file) override;
  // The pixels of `rect` (same conventions) as rows of RGB bytes, top row
  // first; black outside the screen. Empty for an empty rectangle.
  std::vector<std::uint8_t> ReadRgb(const PixelRect& rect) const;

 private:
  SDL_Renderer* _renderer;
  SDL_Texture*& _frame;  // replaced when the window changes size
};

}  // namespace zr
