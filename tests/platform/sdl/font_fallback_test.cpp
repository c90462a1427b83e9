// Which font the window draws with when font files are broken or go away.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/text_renderer.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Opens the platform with chosen lists of font files and checks whether text can still be drawn.
// SetUp() makes a folder holding a file that is no font and takes the first installed font as the
// working one. Each test passes its own list to Open(), where earlier files are preferred, and
// then asks HasFont(), LitPixels() or the log for the outcome. The SDL driver names must be set
// before Open(), as SDL reads them when it starts.
class FontFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = fs::temp_directory_path() / ("zirurize-fonts-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "broken.ttf") << "this is not a font";
    const std::vector<fs::path> installed = TextRenderer::FontCandidates();
    // Returns from SetUp() on failure, before front() could be called on an empty list, and the
    // test's body is then not run.
    ASSERT_FALSE(installed.empty()) << "the tests need one of the game's fonts installed";
    installedFont = installed.front();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::unique_ptr<SdlPlatform> Open(std::vector<fs::path> fonts) {
    SdlPlatformOptions options;
    options.hidden = true;
    options.fontFiles = std::move(fonts);
    return SdlPlatform::Open(options);
  }

  // Lit drawable pixels of a white label of `size` on a black screen.
  int LitPixels(SdlPlatform& platform, Engine& engine, float size) {
    GameObject& root = engine.CreateObject("screen");
    root.AddComponent<Canvas>();
    root.AddComponent<Image>("", Color{0, 0, 0, 255});
    GameObject& label = engine.CreateObject("label", &root);
    label.rectTransform().SetSize({900, 400});
    label.AddComponent<TextLabel>("WORD", size, Color{255, 255, 255, 255});
    engine.Step();
    platform.RequestRepaint();
    platform.Draw(engine);
    int lit = 0;
    for (std::uint8_t value : platform.ScreenCapture().ReadRgb({0, 0, platform.ScreenCapture().ScreenWidth(),
                                                                platform.ScreenCapture().ScreenHeight()})) {
      // Each pixel gives three colour bytes and each bright byte counts, so a white pixel adds
      // three.
      lit += value > 128 ? 1 : 0;
    }
    Destroy(root);
    // Completes the destruction, so that a second call on the same engine starts without the first
    // label.
    engine.Step();
    return lit;
  }

  fs::path folder;
  fs::path installedFont;
  VirtualFrameClock clock;
};

TEST_F(FontFallbackTest, AFontFileThatDoesNotLoadGivesWayToTheNext) {
  LogCapture log;
  auto platform = Open({folder / "broken.ttf", folder / "missing.ttf", installedFont});
  ASSERT_NE(platform, nullptr);
  Engine engine(clock);
  EXPECT_TRUE(platform->HasFont());
  EXPECT_GT(LitPixels(*platform, engine, 120), 100) << "the text is drawn with the installed font";
  EXPECT_TRUE(log.Contains("broken.ttf could not be loaded")) << "each failure is logged";
}

TEST_F(FontFallbackTest, AFontThatStopsLoadingMidRunGivesWayToTheNext) {
  fs::copy_file(installedFont, folder / "copy.ttf");
  auto platform = Open({folder / "copy.ttf", installedFont});
  ASSERT_NE(platform, nullptr);
  Engine engine(clock);
  ASSERT_GT(LitPixels(*platform, engine, 120), 100);
  // Uninstalled while the game runs: the next new size cannot be opened from it.
  fs::remove(folder / "copy.ttf");
  // Size 120 was already opened from the copy and could be served from memory; 77 has to be opened
  // afresh and so needs the deleted file or the next one.
  EXPECT_GT(LitPixels(*platform, engine, 77), 100) << "a label of a new size is still drawn";
  EXPECT_TRUE(platform->HasFont());
}

TEST_F(FontFallbackTest, WithoutAnyFontThatLoadsTheWindowSaysItHasNone) {
  LogCapture log;
  auto platform = Open({folder / "broken.ttf"});
  // Opening succeeds even so: a missing font costs the text, not the window.
  ASSERT_NE(platform, nullptr);
  EXPECT_FALSE(platform->HasFont());
  EXPECT_TRUE(log.Contains("No font could be loaded"));
}

}  // namespace
}  // namespace zr
