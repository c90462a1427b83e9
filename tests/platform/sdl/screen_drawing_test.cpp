// The game's screens drawn by the real renderer: long texts stay inside the
// boxes the layout gives them.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/canvas.h"
#include "shell/info_container.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

class ScreenDrawingTest : public SdlTest {
 protected:
  // White text pixels in a band of the canvas, sampled every 2 points.
  int WhiteIn(float left, float right, float top, float bottom) {
    int count = 0;
    for (float y = top; y < bottom; y += 2) {
      for (float x = left; x < right; x += 2) {
        const Color pixel = PixelAtCanvas({x, y});
        count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
      }
    }
    return count;
  }
};

TEST_F(ScreenDrawingTest, TheHeaderFitsASixteenLetterNameAndASevenDigitBalance) {
  GameObject& root = Screen();
  InfoContainer& header = Instantiate(InfoContainerTemplate(), root);
  header.nameText->SetText("WWWWWWWWWWWWWWWW");
  header.coinsText->SetText("9,999,999");
  engine.Step();
  platform->Draw(engine);
  const Rect name = header.nameText->rectTransform().WorldRect();
  const Rect coins = header.coinsText->rectTransform().WorldRect();
  // Inside the band (10 to 150 high, 20 to 1060 across), clear of its rounded corners.
  const float top = 30, bottom = 130, bandRight = 1056;
  const float nameRight = name.center.x + name.size.x / 2;
  const float coinsLeft = coins.center.x - coins.size.x / 2;
  ASSERT_GT(WhiteIn(name.center.x - name.size.x / 2, nameRight, top, bottom), 100) << "the name is drawn";
  ASSERT_GT(WhiteIn(coinsLeft, coins.center.x + coins.size.x / 2, top, bottom), 50) << "the balance is drawn";
  EXPECT_EQ(WhiteIn(nameRight + 2, coinsLeft - 2, top, bottom), 0) << "neither spills into the space between";
  EXPECT_EQ(WhiteIn(coins.center.x + coins.size.x / 2 + 2, bandRight, top, bottom), 0) << "nor past its own end";
}

}  // namespace
}  // namespace zr::testing
