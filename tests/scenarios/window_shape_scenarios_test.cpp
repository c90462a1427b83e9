// The tile-drag board on windows of other shapes than 9:16, through the real
// scene: the canvas grows, the controls keep to its bottom, the history
// centres above them, a slot's tile stays on its slot when the window
// changes mid-round, and the popups and the dead zone cover the whole window.

#include <string>

#include "platform/engine/event_system.h"
#include "records/daily_finished_popup.h"
#include "shell/info_container.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

// Opens a daily board on a canvas of a given size, plays it by taps and typing, and compares world
// positions with sums worked out from that size. Y grows downwards, so an object's bottom is its
// centre plus half its height, and controls tied to the bottom are expected at the canvas height
// minus a fixed distance. One test sizes the canvas before the board is built; the other resizes
// it with tiles already placed, which exercises moving a live layout.
float Bottom(const GameObject& object) {
  const Rect rect = object.rectTransform().WorldRect();
  return rect.center.y + rect.size.y / 2;
}

float Top(const GameObject& object) {
  const Rect rect = object.rectTransform().WorldRect();
  return rect.center.y - rect.size.y / 2;
}

// Empty slots are skipped, so this checks nothing on an empty row: place tiles before calling it.
void ExpectTilesOnTheirSlots(ScenarioWorld& world) {
  for (const auto& zone : world.Board().guessDropZones) {
    if (DragTile* tile = zone->GetCurrentTile()) {
      const Vec2 at = tile->rectTransform().WorldPosition();
      const Vec2 slot = zone->rectTransform().WorldPosition();
      EXPECT_NEAR(at.x, slot.x, 0.01f) << tile->GetTileLetter();
      EXPECT_NEAR(at.y, slot.y, 0.01f) << tile->GetTileLetter();
    }
  }
}

TEST(WindowShapeScenario, ATallWindowKeepsTheControlsAtTheBottomAndTheHistoryCentredAbove) {
  ScenarioWorld world;
  // Set before the board opens, so this test covers the first layout and not a later resize.
  world.engine.SetCanvasSize({1080, 2400});
  auto& board = world.OpenDaily(Difficulty::Medium);
  const GameObject& backspace = *world.engine.Find("TestGameScene/Board/Backspace");
  EXPECT_FLOAT_EQ(Bottom(board.submitButton->gameObject()), 2400 - 105);
  EXPECT_FLOAT_EQ(Bottom(backspace), 2400 - 326);
  EXPECT_FLOAT_EQ(Bottom(world.Spawner('Z').gameObject()), 2400 - 326);
  EXPECT_FLOAT_EQ(world.Slot(0).rectTransform().WorldPosition().y, 2400 - 875);
  // Between the band's top (165) and the guess row's top.
  const float middle = (board.previousGuesses[2]->rectTransform().WorldPosition().y +
                        board.previousGuesses[3]->rectTransform().WorldPosition().y) / 2;
  // With a height of 2400 the guess row's top is at 1425, so the midpoint of the two central
  // history rows should be (165 + 1425) / 2 = 795.
  EXPECT_FLOAT_EQ(middle, (165 + (2400 - 975)) / 2.0f);

  world.TypeAndSubmit("SLATE");
  ASSERT_TRUE(world.RunUntil([&] { return board.previousGuesses[0]->CurrentTiles().size() == 5; }));
  const auto& row = *board.previousGuesses[0];
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(row.CurrentTiles()[i]->rectTransform().WorldPosition().y,
                row.guessTiles[i]->rectTransform().WorldPosition().y, 0.01f)
        << "the guess flew onto its row";
  }
  // The board blocks input while it handles a guess, so the next word has to wait. SLATE misses
  // and CRANE is the answer, which takes the round through both the flight to the history and the
  // win.
  ASSERT_TRUE(world.RunUntil([&] { return !board.IsInputBlocked(); }));
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return board.dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
  const GameObject* burst = world.engine.Find("GenericWinPE");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->rectTransform().WorldPosition(), (Vec2{540, 2400 - 875})) << "on the guess row";
  EXPECT_EQ(board.dailyPopup->gameObject().rectTransform().WorldRect().size, (Vec2{1080, 2400}))
      << "the popup's backdrop covers the window";
  EXPECT_FLOAT_EQ(Top(board.infoContainer->gameObject()), 10) << "the header keeps to the top";
}

TEST(WindowShapeScenario, AWindowThatChangesMidRoundKeepsEveryTileOnItsSlot) {
  ScenarioWorld world;
  auto& board = world.OpenDaily(Difficulty::Medium);
  // Leaves two slots empty, so the round is still open during the resizes and can be finished with
  // N and E.
  world.TapLetters("CRA");
  for (Vec2 canvas : {Vec2{3072, 1920}, Vec2{1080, 2600}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
    world.engine.SetCanvasSize(canvas);
    world.engine.RunFrames(1);
    // Slots are 170 apart and slot 0 lies two to the left of the centre: x is 1536 - 340 = 1196 on
    // the wide canvas and 540 - 340 = 200 on the narrow ones.
    EXPECT_FLOAT_EQ(world.Slot(0).rectTransform().WorldPosition().x, canvas.x / 2 - 2 * 170);
    ExpectTilesOnTheirSlots(world);
  }
  // Wide again, so that x = 200 lies far to the left of slot 0 at 1196 and the drop below lands
  // outside the board.
  world.engine.SetCanvasSize({3072, 1920});
  // Beside the board, on the theme's background, the dead zone still takes the tile.
  EventSystem& events = world.engine.Events();
  const Vec2 bank = EventSystem::ScreenPosition(world.Spawner('B').gameObject());
  events.PointerPressed(bank);
  events.PointerMoved(Vec2{200, 900});
  events.PointerReleased(Vec2{200, 900});
  world.engine.RunFrames(1);
  // C, R and A are still there and the dropped B is not. Had B taken a slot, the N and E typed
  // next could not complete CRANE.
  EXPECT_EQ(board.tileArea->ChildCount(), 3u);
  world.TapLetters("NE");
  ExpectTilesOnTheirSlots(world);
  world.PressSubmit();
  ASSERT_TRUE(world.RunUntil([&] { return board.dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
  const GameObject* burst = world.engine.Find("GenericWinPE");
  ASSERT_NE(burst, nullptr);
  // Half of 3072, and 1920 - 875: the same distance from the bottom as in the tall window.
  EXPECT_EQ(burst->rectTransform().WorldPosition(), (Vec2{1536, 1045})) << "on the guess row";
}

}  // namespace
}  // namespace zr::testing
