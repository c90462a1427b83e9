#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_platform.h"

namespace zr::testing {

// A hidden 540 x 960 window on SDL's dummy video driver (no display needed;
// the software renderer draws into memory, so pixels are exact), silent
// sound, the game's assets, and an engine on the virtual clock. The dummy
// driver rather than "offscreen": offscreen loads the system's EGL/GL
// drivers, which leak at exit and would drown the sanitizer's leak report.
class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlPlatformOptions options;
    options.hidden = true;
    options.assetsFolder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets";
    platform = SdlPlatform::Open(options);
    ASSERT_NE(platform, nullptr);
  }

  // A full-screen canvas root, as screens are built.
  GameObject& Screen(const char* name = "screen") {
    GameObject& root = engine.CreateObject(name);
    root.AddComponent<Canvas>();
    return root;
  }

  GameObject& Box(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.rectTransform().SetPosition(position);
    object.rectTransform().SetSize(size);
    return object;
  }

  // Draws the tree once and reads one drawable pixel (x, y from the top-left).
  Color PixelAt(int x, int y) {
    int height = platform->ScreenCapture().ScreenHeight();
    std::vector<std::uint8_t> rgb = platform->ScreenCapture().ReadRgb({x, height - 1 - y, 1, 1});
    return {rgb.at(0), rgb.at(1), rgb.at(2), 255};
  }
  // The drawable pixel at a canvas point.
  Color PixelAtCanvas(Vec2 canvas) {
    Vec2 drawable = platform->View().CanvasToDrawable(canvas);
    return PixelAt(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
  }

  VirtualFrameClock clock;
  // Declared before the engine: the window outlives every object.
  std::unique_ptr<SdlPlatform> platform;
  Engine engine{clock};
};

}  // namespace zr::testing

namespace zr {
inline std::ostream& operator<<(std::ostream& out, const Color& color) {
  return out << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a) << ")";
}
}  // namespace zr
