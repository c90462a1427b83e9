#pragma once

#include <filesystem>

namespace zr {

// A rectangle of screen pixels; x from the left edge, y from the bottom edge.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Reads the pixels of the last drawn frame. Main thread only; call after the
// frame is completely drawn (at the end of the frame).
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The drawable size in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Reads `rect` into a 24-bit RGB image (no alpha) and writes it as PNG to
  // `file`, replacing any earlier file. Pixels outside the screen are black.
  // False (and logged) when the file cannot be written.
  virtual bool CapturePng(const PixelRect& rect, const std::filesystem::path& file) = 0;
};

}  // namespace zr
