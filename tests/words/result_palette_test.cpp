/*
 * Pins the result colours of the normal and the colour-vision palette, and the stored preference
 * that selects between them. Incorrect has the same grey in both, and None has no colour in
 * either. The preference is read from an in-memory store.
 */
#include "words/result_palette.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/memory_preferences.h"

namespace zr {
namespace {

struct PaletteCase {
  Correctness correctness;
  bool colorVision;
  std::optional<Color> color;
};

TEST(ResultPalette, ColoursOfBothPalettes) {
  const PaletteCase cases[] = {
      {Correctness::Correct, false, Color{36, 255, 65, 255}},
      {Correctness::Exists, false, Color{242, 231, 80, 255}},
      {Correctness::Incorrect, false, Color{150, 150, 150, 255}},
      {Correctness::None, false, std::nullopt},
      {Correctness::Correct, true, Color{245, 121, 58, 255}},
      {Correctness::Exists, true, Color{133, 192, 249, 255}},
      {Correctness::Incorrect, true, Color{150, 150, 150, 255}},
      {Correctness::None, true, std::nullopt},
  };
  for (const PaletteCase& c : cases) {
    const std::optional<Color> color = ResultColor(c.correctness, c.colorVision);
    // Fatal on a mismatch, so the comparison below never dereferences a missing expected colour.
    ASSERT_EQ(color.has_value(), c.color.has_value())
        << "correctness " << static_cast<int>(c.correctness) << ", colour vision " << c.colorVision;
    if (color) {
      EXPECT_EQ(*color, *c.color) << "correctness " << static_cast<int>(c.correctness)
                                  << ", colour vision " << c.colorVision << ": got " << +color->r
                                  << "," << +color->g << "," << +color->b << "," << +color->a;
    }
  }
}

TEST(ResultPalette, OnlyThePreferenceValueOneTurnsColourVisionOn) {
  MemoryPreferences preferences;
  EXPECT_FALSE(IsColorVision(preferences));  // never set
  // Nonzero is not enough: 2 and -1 leave the palette off just as 0 does.
  for (int value : {0, 2, -1}) {
    preferences.SetInt("IS_COLOR_VISION", value);
    EXPECT_FALSE(IsColorVision(preferences)) << "value " << value;
  }
  preferences.SetInt("IS_COLOR_VISION", 1);
  EXPECT_TRUE(IsColorVision(preferences));
  // Written over the 1 that had just turned it on, so the stored type alone makes the difference.
  preferences.SetString("IS_COLOR_VISION", "1");  // a text is not the integer 1
  EXPECT_FALSE(IsColorVision(preferences));
}

}  // namespace
}  // namespace zr
