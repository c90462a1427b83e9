// The themes' looks as drawn in the window: a scored tile keeps its exact
// result colour under every theme, with the theme's frame around it, and the
// letters of every theme stay readable on every colour a tile can take.

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "app/theme_looks.h"
#include "round/brimble_tile.h"
#include "platform/engine/image.h"
#include "platform/testing/memory_preferences.h"
#include "shop/theme_catalogue.h"
#include "tests/platform/sdl/sdl_fixture.h"
#include "words/result_palette.h"

namespace zr::testing {
namespace {

constexpr Color kBlack{0, 0, 0, 255};

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright the eye finds it. Black gives 0 and white 1.
double Luminance(Color color) {
  auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

// The WCAG contrast ratio. The lighter colour goes on top, so the order of the arguments does not
// matter; equal colours give 1 and black on white gives 1.05 / 0.05 = 21.
double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ThemeDrawingTest : public SdlTest {
 protected:
  // The base runs first because it opens the platform whose sprites the looks are registered with.
  void SetUp() override {
    SdlTest::SetUp();
    RegisterThemeLooks(platform->Sprites(), catalogue.allThemes);
  }

  // A face-up grid tile of `theme` holding a letter, scored and painted.
  void ScoredTile(GameObject& parent, const Theme& theme, Correctness score) {
    // The letter and score are set before the last call, which paints from the score.
    // Correctness::None goes through the same steps and leaves the theme's own face showing.
    BrimbleTile& tile = Instantiate(BrimbleTileTemplate(preferences), parent);
    tile.Setup(false, theme);
    tile.SetChar('W');
    tile.ForceStartShow();
    tile.SetCorrectness(score);
    tile.SetColorBasedOffCorrectness();
  }

  void DrawFrame() {
    engine.RunFor(1.0);  // past the letter's pop
    platform->Draw(engine);
  }

  ThemeCatalogue catalogue = DefaultThemeCatalogue();
  MemoryPreferences preferences;
};

TEST_F(ThemeDrawingTest, AScoredTileShowsItsExactResultColourInsideTheThemesFrame) {
  const Correctness scores[] = {Correctness::Correct, Correctness::Exists, Correctness::Incorrect};
  for (bool colorVision : {false, true}) {
    // Set before the tile is built, since the tile's template is handed these preferences.
    preferences.SetInt("IS_COLOR_VISION", colorVision ? 1 : 0);
    for (const Theme& theme : catalogue.allThemes) {
      for (Correctness score : scores) {
        GameObject& root = Screen();
        // A black backdrop gives the frame check below something to differ from: black at that
        // point would mean no frame was drawn.
        root.AddComponent<Image>("", kBlack);
        ScoredTile(root, theme, score);
        DrawFrame();
        const Color expected = *ResultColor(score, colorVision);
        const std::string what = theme.displayName + ", score " + std::to_string(static_cast<int>(score)) +
                                 (colorVision ? ", colour vision" : "");
        // Clear of the letter in the middle: the face's corner and edge.
        EXPECT_EQ(PixelAtCanvas({540 - 55, 960 - 55}), expected) << what;
        EXPECT_EQ(PixelAtCanvas({540 + 60, 960}), expected) << what;
        // The face is sampled up to 60 points from the tile's centre at (540, 960); 73 points out
        // lies in the frame.
        const Color frame = PixelAtCanvas({540 - 73, 960});
        EXPECT_NE(frame, expected) << what << ": the theme's frame shows around the face";
        EXPECT_NE(frame, kBlack) << what << ": the theme's frame shows around the face";
        // Each pass draws at the same spot, so the old screen is removed and the engine stepped
        // before the next one is built.
        Destroy(root);
        engine.Step();
      }
    }
  }
}

TEST_F(ThemeDrawingTest, AnUnscoredTileShowsTheThemesFaceNotTheDefaultOne) {
  const Theme& plain = catalogue.allThemes.front();
  // Found by display name, so renaming this theme means changing the name here too.
  const Theme& dark = *std::find_if(catalogue.allThemes.begin(), catalogue.allThemes.end(),
                                    [](const Theme& t) { return t.displayName == "Royal Gold"; });
  GameObject& root = Screen();
  root.AddComponent<Image>("", kBlack);
  // Offsets are from the screen's centre: -200 and 200 put the tiles at x = 340 and 740, the
  // centres the samples below start from.
  GameObject& left = Box(root, "left", {-200, 0}, {150, 150});
  GameObject& right = Box(root, "right", {200, 0}, {150, 150});
  ScoredTile(left, plain, Correctness::None);
  ScoredTile(right, dark, Correctness::None);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({340 - 55, 960 - 55}), plain.palette.tileFace);
  EXPECT_EQ(PixelAtCanvas({740 - 55, 960 - 55}), dark.palette.tileFace);
  EXPECT_NE(PixelAtCanvas({340 - 73, 960}), PixelAtCanvas({740 - 73, 960})) << "each theme has its own frame";
}

TEST_F(ThemeDrawingTest, EveryThemesLettersAreReadableOnEveryColourATileTakes) {
  const Correctness scores[] = {Correctness::Correct, Correctness::Exists, Correctness::Incorrect};
  for (const Theme& theme : catalogue.allThemes) {
    // 4.5 is the WCAG AA minimum for normal text. Only palette colours are compared here; nothing
    // is drawn.
    EXPECT_GE(Contrast(theme.palette.text, theme.palette.tileFace), 4.5) << theme.displayName << " on its face";
    for (bool colorVision : {false, true}) {
      for (Correctness score : scores) {
        EXPECT_GE(Contrast(theme.palette.text, *ResultColor(score, colorVision)), 4.5)
            << theme.displayName << ", score " << static_cast<int>(score) << (colorVision ? ", colour vision" : "");
      }
    }
  }
}

}  // namespace
}  // namespace zr::testing
