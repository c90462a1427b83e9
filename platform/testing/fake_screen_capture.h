#pragma once

#include <filesystem>
#include <vector>

#include "platform/screen_capture.h"

namespace zr {

// A screen of a size the test sets (1080 x 1920 to begin with). Each capture
// is recorded and writes a small placeholder file at the path, so callers see
// the file exist; a test can make the next writes fail.
class FakeScreenCapture : public ScreenCapture {
 public:
  struct Capture {
    PixelRect rect;
    std::filesystem::path file;
  };

  int ScreenWidth() const override { return _width; }
  int ScreenHeight() const override { return _height; }
  bool CapturePng(const PixelRect& rect, const std::filesystem::path& file) override;

  void SetScreenSize(int width, int height);
  void SetFailWrites(bool fail) { _failWrites = fail; }

  const std::vector<Capture>& Captures() const { return _captures; }

 private:
  int _width = 1080;
  int _height = 1920;
  bool _failWrites = false;
  std::vector<Capture> _captures;
};

}  // namespace zr
