/*
 * Copies a rectangle of the frame texture into RGB bytes and can save it as a PNG. CapturePng gets
 * its pixels from ReadRgb, which binds the texture as render target for the read and then puts the
 * caller's target back. Sizes are queried from the texture at every call, so a replaced texture is
 * noticed; with none, the screen is 0 x 0.
 */
#include "platform/sdl/sdl_screen_capture.h"

#include <SDL_image.h>

#include "platform/log.h"

namespace zr {

namespace {

SDL_Point TextureSize(SDL_Texture* texture) {
  SDL_Point size{0, 0};
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
  return size;
}

}  // namespace

int SdlScreenCapture::ScreenWidth() const { return TextureSize(_frame).x; }
int SdlScreenCapture::ScreenHeight() const { return TextureSize(_frame).y; }

std::vector<std::uint8_t> SdlScreenCapture::ReadRgb(const PixelRect& rect) const {
  if (rect.width <= 0 || rect.height <= 0) return {};
  const int pitch = rect.width * 3;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.height), 0);
  // The rectangle counts rows from the bottom edge; SDL from the top.
  SDL_Point screen = TextureSize(_frame);
  // On a screen 600 high, y 10 and height 100 give the top row 600 - 10 - 100 = 490.
  SDL_Rect wanted{rect.x, screen.y - rect.y - rect.height, rect.width, rect.height};
  SDL_Rect whole{0, 0, screen.x, screen.y};
  SDL_Rect inside{};
  if (_frame == nullptr || !SDL_IntersectRect(&wanted, &whole, &inside)) return pixels;
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  SDL_SetRenderTarget(_renderer, _frame);
  // The cut-off part stays black: with x -5 the read starts 5 pixels, 15 bytes, into each row.
  std::uint8_t* first = pixels.data() + (inside.y - wanted.y) * pitch + (inside.x - wanted.x) * 3;
  if (SDL_RenderReadPixels(_renderer, &inside, SDL_PIXELFORMAT_RGB24, first, pitch) != 0) {
    Log(std::string("Screen pixels not read: ") + SDL_GetError());
  }
  SDL_SetRenderTarget(_renderer, previous);
  return pixels;
}

bool SdlScreenCapture::CapturePng(const PixelRect& rect, const std::filesystem::path& file) {
  std::vector<std::uint8_t> pixels = ReadRgb(rect);
  if (pixels.empty()) {
    Log("Screenshot refused: empty rectangle.");
    return false;
  }
  // The surface borrows the bytes without copying, so `pixels` must outlive it.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), rect.width, rect.height, 24, rect.width * 3,
                                                          SDL_PIXELFORMAT_RGB24);
  if (image == nullptr) {
    Log(std::string("Screenshot failed: ") + SDL_GetError());
    return false;
  }
  bool written = IMG_SavePNG(image, file.string().c_str()) == 0;
  if (!written) Log("Screenshot not written to " + file.string() + ": " + IMG_GetError());
  SDL_FreeSurface(image);
  return written;
}

}  // namespace zr
