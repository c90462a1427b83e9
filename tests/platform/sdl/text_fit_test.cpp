// Setting text in its box: wrapping, shrinking to the floor, and cutting
// with an ellipsis, on a font whose every character is half the size wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/text_fit.h"

namespace zr::testing {
namespace {

// Three bytes but one character, so it takes half the size in width like a letter.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// UTF-8 characters, not bytes, each 0.5 of the size wide; lines 1.2 high.
float Characters(const std::string& line) {
  float count = 0;
  // UTF-8 continuation bytes have the top bits 10; skipping them counts one for each character's
  // first byte.
  for (unsigned char byte : line) count += (byte & 0xC0) != 0x80 ? 1 : 0;
  return count;
}
const TextMeasure kHalfWide{[](const std::string& line, int size) { return Characters(line) * 0.5f * size; },
                            [](int size) { return 1.2f * static_cast<float>(size); }};

TEST(TextFitTest, TextIsShrunkOnlyAsFarAsItMustAndCutOnlyBelowTheFloor) {
  struct Case {
    const char* what;
    std::string text;
    float width, height;
    int size, floor;
    int expectedSize;
    std::vector<std::string> expectedLines;
  };
  // Widths follow from characters x 0.5 x size. Sixteen letters in 400 fit at 50 (400) but not at
  // 51 (408); nine in 200 fit at 44 (198) but not at 45 (202.5). At the floor of 32 a character is
  // 16 wide, so 300 holds 18: seventeen letters and the ellipsis. Lines there are 38.4 high, so a
  // height of 80 keeps two.
  const Case cases[] = {
      {"fits as it is", "PLAYER", 400, 80, 54, 32, 54, {"PLAYER"}},
      {"wraps at the size it was given when the box is tall enough", "WORD NOT IN THE LIST!", 500, 200, 50, 32, 50,
       {"WORD NOT IN THE", "LIST!"}},
      {"a sixteen-letter name shrinks to its box's width", "ABCDEFGHIJKLMNOP", 400, 100, 54, 32, 50,
       {"ABCDEFGHIJKLMNOP"}},
      {"a seven-digit coin count shrinks into its corner", "9,999,999", 200, 100, 54, 32, 44, {"9,999,999"}},
      {"one line of a box too low to wrap shrinks instead", "DAILY - MEDIUM", 300, 60, 48, 32, 42, {"DAILY - MEDIUM"}},
      {"below the floor a word is cut with an ellipsis", "ABCDEFGHIJKLMNOPQRSTUVWX", 300, 60, 48, 32, 32,
       {std::string("ABCDEFGHIJKLMNOPQ") + kEllipsis}},
      {"lines past the box's height go, the last kept one says so", "ONE\nTWO\nTHREE\nFOUR", 400, 80, 40, 32, 32,
       {"ONE", std::string("TWO") + kEllipsis}},
      {"a label set below the floor keeps its size", "GUESS DISTRIBUTION", 900, 50, 30, 32, 30,
       {"GUESS DISTRIBUTION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FittedText fitted = FitText(c.text, c.width, c.height, c.size, c.floor, kHalfWide);
    EXPECT_EQ(fitted.pixelSize, c.expectedSize);
    EXPECT_EQ(fitted.lines, c.expectedLines);
    for (const std::string& line : fitted.lines) {
      EXPECT_LE(kHalfWide.width(line, fitted.pixelSize), c.width) << "'" << line << "' overflows";
    }
    // One line is allowed even where the box is lower than it, so the limit is the larger of the
    // two heights.
    EXPECT_LE(static_cast<float>(fitted.lines.size()) * kHalfWide.lineHeight(fitted.pixelSize),
              std::max(c.height, kHalfWide.lineHeight(fitted.pixelSize)));
  }
}

TEST(TextFitTest, CuttingNeverSplitsACharacter) {
  // Four bytes each: a cut inside one would leave broken UTF-8.
  std::string faces;
  for (int i = 0; i < 30; ++i) faces += "\xF0\x9F\x99\x82";
  // At 32 each face is 16 wide, so 200 holds twelve characters: eleven faces and the ellipsis, 47
  // bytes.
  FittedText fitted = FitText(faces, 200, 50, 32, 32, kHalfWide);
  ASSERT_EQ(fitted.lines.size(), 1u);
  const std::string& line = fitted.lines[0];
  // Stops the test here on a shorter line, where size() - 3 would wrap around.
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line.substr(line.size() - 3), kEllipsis);
  EXPECT_EQ((line.size() - 3) % 4, 0u) << "whole characters only";
  EXPECT_LE(kHalfWide.width(line, 32), 200);
}

}  // namespace
}  // namespace zr::testing
