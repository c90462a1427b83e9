// Screenshots: the capture rectangle the game asks for becomes a PNG of that
// size, rows counted from the bottom, black beyond the screen.

#include <SDL_image.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/engine/image.h"
#include "platform/log.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

// Draws a known scene, captures a rectangle of it and checks single pixels, either in the PNG read
// back from disk or in the raw RGB bytes. A frame must be stepped and drawn first, since the
// capture reads what is on the screen. Capture rectangles count rows from the bottom, while the
// loaded picture counts them from the top.
class CaptureTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() / ("zr_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Rows are pitch bytes apart, which can be more than width times pixel size. Alpha is always
  // given as 255, so results compare with opaque colours.
  static Color PngPixel(SDL_Surface* image, int x, int y) {
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    // A 24-bit pixel fills only three of these four bytes, so the fourth must start as zero.
    Uint32 value = 0;
    std::memcpy(&value, row + x * image->format->BytesPerPixel, image->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, image->format, &r, &g, &b);
    return {r, g, b, 255};
  }

  std::filesystem::path folder;
};

TEST_F(CaptureTest, TheShareRectangleBecomesA1080By1725Png) {
  GameObject& root = Screen();
  root.AddComponent<Image>("", Color{40, 90, 200, 255});
  engine.Step();
  platform->Draw(engine);
  ScreenCapture& capture = platform->ScreenCapture();
  int width = capture.ScreenWidth(), height = capture.ScreenHeight();
  // The rectangle below depends on this size: x is (540 - 1080) / 2 = -270, and y is -382.5, which
  // lround takes to -383. It reaches past the screen on all four sides.
  ASSERT_EQ(width, 540);
  ASSERT_EQ(height, 960);
  // The rectangle as the share sequence works it out.
  PixelRect rect{static_cast<int>(std::lround((width - 1080) * 0.5)), static_cast<int>(std::lround((height - 1725) * 0.5)),
                 1080, 1725};
  std::filesystem::path file = folder / "shared_img.png";
  ASSERT_TRUE(capture.CapturePng(rect, file));
  ASSERT_TRUE(capture.CapturePng(rect, file)) << "an earlier file is replaced";

  SDL_Surface* image = IMG_Load(file.string().c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 1080);
  EXPECT_EQ(image->h, 1725);
  EXPECT_EQ(image->format->BytesPerPixel, 3) << "24-bit RGB, no alpha";
  // The screen sits in the middle of the picture; the rest is black.
  EXPECT_EQ(PngPixel(image, 540, 862), (Color{40, 90, 200, 255}));
  // Column 10 lies in the 270 black columns left of the screen, and row 10 of the next check in
  // the 382 black rows above it.
  EXPECT_EQ(PngPixel(image, 10, 862), (Color{0, 0, 0, 255}));
  EXPECT_EQ(PngPixel(image, 540, 10), (Color{0, 0, 0, 255}));
  SDL_FreeSurface(image);
}

TEST_F(CaptureTest, RowsCountFromTheBottomEdge) {
  GameObject& root = Screen();
  root.AddComponent<Image>("", Color{0, 0, 0, 255});
  // A red square in the bottom-left corner of the canvas.
  GameObject& corner = Box(root, "corner", {-540 + 40, 960 - 40}, {80, 80});
  // The canvas is 1080 x 1920 on a 540 x 960 screen, so 80 units make 40 pixels and the square
  // covers the whole 20 x 20 sample.
  corner.AddComponent<Image>("", Color{255, 0, 0, 255});
  engine.Step();
  platform->Draw(engine);
  std::vector<std::uint8_t> bottomLeft = platform->ScreenCapture().ReadRgb({0, 0, 20, 20});
  // Rows 940 to 959 are the top of the screen. Counted from the top instead, the two samples would
  // change places.
  std::vector<std::uint8_t> topLeft = platform->ScreenCapture().ReadRgb({0, 940, 20, 20});
  ASSERT_EQ(bottomLeft.size(), 20u * 20u * 3u);
  EXPECT_EQ(bottomLeft[0], 255);
  EXPECT_EQ(bottomLeft[1], 0);
  EXPECT_EQ(topLeft[0], 0);
}

TEST_F(CaptureTest, AFileThatCannotBeWrittenIsReportedAndLogged) {
  engine.Step();
  platform->Draw(engine);
  LogCapture log;
  // The parent folders do not exist and are not created, so writing fails. The next call asks for
  // a rectangle of zero width, which is refused as well.
  EXPECT_FALSE(platform->ScreenCapture().CapturePng({0, 0, 10, 10}, folder / "missing" / "deeper" / "x.png"));
  EXPECT_FALSE(platform->ScreenCapture().CapturePng({0, 0, 0, 10}, folder / "empty.png"));
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace zr::testing
