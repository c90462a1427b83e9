#include "platform/testing/fake_screen_capture.h"

#include <fstream>
#include <string>

#include "platform/log.h"

namespace zr {

void FakeScreenCapture::SetScreenSize(int width, int height) {
  _width = width;
  _height = height;
}

bool FakeScreenCapture::CapturePng(const PixelRect& rect, const std::filesystem::path& file) {
  _captures.push_back({rect, file});
  if (_failWrites) {
    Log("could not write the screenshot " + file.string());
    return false;
  }
  // The PNG signature and the rectangle: enough for a test to see which
  // capture wrote the file.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "\x89PNG\r\n\x1a\n"
      << rect.x << ' ' << rect.y << ' ' << rect.width << ' ' << rect.height;
  if (!out) {
    Log("could not write the screenshot " + file.string());
    return false;
  }
  return true;
}

}  // namespace zr
