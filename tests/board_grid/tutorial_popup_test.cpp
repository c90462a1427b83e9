/*
 * Checks the tutorial popup from closed to open and back. Opening scores three example tiles at
 * once, starts the open animation after 0.5 s and turns the tiles one second after that. The hit
 * group's alpha and raycast flag tell whether the popup can be seen and whether it catches
 * touches. The tests step a virtual clock to points on this timeline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "round/tutorial_popup.h"
#include "platform/engine/button.h"
#include "platform/engine/hit_group.h"
#include "tests/board_grid/grid_test_world.h"

namespace zr::testing {
namespace {

constexpr Color kGreen{36, 255, 65, 255};
constexpr Color kYellow{242, 231, 80, 255};
constexpr Color kGrey{150, 150, 150, 255};
constexpr Color kOrange{245, 121, 58, 255};
constexpr Color kBlue{133, 192, 249, 255};

class TutorialPopupTest : public ::testing::Test {
 protected:
  // The order matters: the tests expect the tiles as Correct, Exists and Incorrect, and pick them
  // by index.
  std::vector<BrimbleTile*> Examples() {
    return {popup.firstWordLetter.Get(), popup.secondWordLetter.Get(), popup.thirdWordLetter.Get()};
  }
  HitGroup& Group() { return *popup.gameObject().GetComponent<HitGroup>(); }
  bool FaceUp(BrimbleTile* tile) { return tile->frontImage->gameObject().IsActive(); }

  GridTestWorld world;
  TutorialPopup& popup = Instantiate(TutorialPopupTemplate(world.preferences), world.screen);
};

TEST_F(TutorialPopupTest, ClosedPopupIsInvisibleAndLetsTouchesThrough) {
  // The popup is not opened here, so a second of running time must not make it appear by itself.
  world.engine.RunFor(1);
  EXPECT_FLOAT_EQ(Group().Alpha(), 0);
  EXPECT_FALSE(Group().BlocksRaycasts());
}

TEST_F(TutorialPopupTest, OpeningFollowsItsTimelineAndEndsWithTheThreeColours) {
  world.engine.RunFrames(1);
  const Color unscored = Examples()[0]->backgroundImage->GetColor();
  popup.OpenTutorial();
  EXPECT_EQ(Examples()[0]->GetCorrectness(), Correctness::Correct);
  EXPECT_EQ(Examples()[1]->GetCorrectness(), Correctness::Exists);
  EXPECT_EQ(Examples()[2]->GetCorrectness(), Correctness::Incorrect);

  // With 10 ms frames, 0.49 s ends one frame short of the opening and the next 0.01 s runs exactly
  // that frame.
  world.engine.RunFor(0.49);
  EXPECT_FALSE(popup.anim->IsPlaying()) << "opened before 0.5 s";
  world.engine.RunFor(0.01);
  EXPECT_EQ(popup.anim->PlayingName(), "open");
  for (BrimbleTile* tile : Examples()) EXPECT_TRUE(FaceUp(tile)) << "face up at the end of the opening frame";

  // Now 1.49 s after the call: the popup is fully shown, but the tiles have not begun to turn.
  world.engine.RunFor(0.99);
  for (BrimbleTile* tile : Examples()) {
    EXPECT_FALSE(tile->animator->IsPlaying()) << "revealed before 1 s had passed";
    EXPECT_EQ(tile->backgroundImage->GetColor(), unscored);
  }
  EXPECT_FLOAT_EQ(Group().Alpha(), 1);
  EXPECT_TRUE(Group().BlocksRaycasts());

  world.engine.RunFor(0.01);
  for (BrimbleTile* tile : Examples()) EXPECT_EQ(tile->animator->PlayingName(), "reveal") << "all three at once";
  // Takes the clock to 2 s, when the three turns are over and the colours have settled.
  world.engine.RunFor(0.5);
  EXPECT_EQ(Examples()[0]->backgroundImage->GetColor(), kGreen);
  EXPECT_EQ(Examples()[1]->backgroundImage->GetColor(), kYellow);
  EXPECT_EQ(Examples()[2]->backgroundImage->GetColor(), kGrey);
}

TEST_F(TutorialPopupTest, ColourVisionPlayersSeeTheirPalette) {
  world.SetColorVision(true);
  popup.OpenTutorial();
  // Longer than the 2 s timeline, so the final colours are in place.
  world.engine.RunFor(2.5);
  EXPECT_EQ(Examples()[0]->backgroundImage->GetColor(), kOrange);
  EXPECT_EQ(Examples()[1]->backgroundImage->GetColor(), kBlue);
  EXPECT_EQ(Examples()[2]->backgroundImage->GetColor(), kGrey);
}

TEST_F(TutorialPopupTest, CloseButtonHidesThePopup) {
  popup.OpenTutorial();
  world.engine.RunFor(2.5);
  // Takes the first button found in the popup. A button added ahead of the close button would be
  // tapped instead.
  Button* close = popup.gameObject().GetComponentInChildren<Button>();
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(world.engine.Events().Tap(close->gameObject()));
  EXPECT_EQ(popup.anim->PlayingName(), "close");
  // Gives the close animation time to finish; the popup must then let touches through again.
  world.engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(Group().Alpha(), 0);
  EXPECT_FALSE(Group().BlocksRaycasts());
}

}  // namespace
}  // namespace zr::testing
