// Building a guess on the tile-drag board with taps and drags, through the
// real scene and the engine's pointer events.

#include <functional>
#include <string>
#include <vector>

#include "board_drag/test_game_scene.h"
#include "platform/engine/event_system.h"
#include "shell/error_popup_controller.h"
#include "common/preference_keys.h"
#include "tests/scenarios/scenario_world.h"
#include "words/current_round_utility.h"
#include "words/result_palette.h"

namespace zr::testing {
namespace {

// Builds guesses by sending taps and drags to the real board scene and reading back slots, tiles
// and colours. A tap or a drag from the bank makes a new tile; a tile let go is put in a slot,
// swapped, left waiting or destroyed, depending on what lies under the pointer and whether the row
// is full. Destruction is checked after a further frame, and tiles that may die are held by
// handles, which turn false. The fixture opens a Medium round with the answer CRANE, while tests
// that need another difficulty or several worlds make their own.
Color Painted(Correctness correctness, bool colorVision = false) { return *ResultColor(correctness, colorVision); }

// The draws made since `from`, leaving out the sound service's choice among
// clips of one name (always Range(0, 1) here).
std::vector<ScenarioRandom::Request> BoardDraws(const ScenarioWorld& world, std::size_t from) {
  std::vector<ScenarioRandom::Request> draws;
  const auto& requests = world.random.Requests();
  for (std::size_t i = from; i < requests.size(); ++i) {
    // The free letter is drawn with {1, 4}, so it passes this filter. A board draw of exactly {0,
    // 1} would be dropped together with the sound choices.
    if (requests[i] != ScenarioRandom::Request{0, 1}) draws.push_back(requests[i]);
  }
  return draws;
}

class DragInputScenario : public ::testing::Test {
 protected:
  // Every test of this fixture starts on a freshly opened Medium board with empty slots.
  void SetUp() override { world.OpenDaily(Difficulty::Medium); }

  GameplayControllerNew& Board() { return world.Board(); }
  // Call it only for a slot that holds a tile; the check is there to name the slot in the output.
  DragTile& TileIn(std::size_t slot) {
    DragTile* tile = world.Slot(slot).GetCurrentTile();
    EXPECT_NE(tile, nullptr) << "slot " << slot << " is empty";
    return *tile;
  }
  bool DeadZoneShown() { return Board().deadZone->IsActive(); }

  ScenarioWorld world;
};

TEST_F(DragInputScenario, DroppingASlottedTileOnAnotherSwapsThem) {
  world.TapLetters("CRANE");
  ASSERT_TRUE(Board().submitButton->Interactable());
  DragTile& first = TileIn(0);
  DragTile& third = TileIn(2);
  // The target is the tile lying in the slot, not the slot itself. With C from slot 0 on A in slot
  // 2, CRANE becomes ARCNE.
  EXPECT_TRUE(world.Drag(first.gameObject(), third.gameObject()));
  EXPECT_EQ(world.SlotLetters(), "ARCNE");
  EXPECT_EQ(world.Slot(0).GetCurrentTile(), &third);
  // The link is kept on both sides, slot to tile and tile to slot, and a swap has to update both
  // or a later drag would start from the wrong slot.
  EXPECT_EQ(third.CurrentDropZone(), &world.Slot(0));
  EXPECT_EQ(first.CurrentDropZone(), &world.Slot(2));
  EXPECT_TRUE(Board().submitButton->Interactable()) << "a swap keeps the row complete";
  EXPECT_FALSE(DeadZoneShown());
}

TEST_F(DragInputScenario, AFreshTileDroppedOnAFilledSlotReplacesItsTile) {
  world.TapLetters("CRANE");
  // A handle and not a reference, since this tile is destroyed by the drop and the test still asks
  // about it afterwards.
  auto replaced = MakeHandle(TileIn(1));
  EXPECT_TRUE(world.Drag(world.Spawner('T').gameObject(), replaced->gameObject()));
  world.engine.RunFrames(1);
  EXPECT_EQ(world.SlotLetters(), "CTANE");
  EXPECT_FALSE(replaced) << "the tile that was there is destroyed";
  // Five tiles and not six: the replaced one has left the board and does not lie hidden under the
  // new one.
  EXPECT_EQ(Board().tileArea->ChildCount(), 5u);
  EXPECT_TRUE(Board().submitButton->Interactable());
}

TEST(DeadZoneScenario, ATileLiftedOutOfAFullRowShowsTheDeadZoneAndDiesOutsideTheSlots) {
  struct Case {
    const char* where;
    Vec2 release;
  };
  const Case cases[] = {{"between the guess row and the bank", {60, 1150}},
                        {"over the submit button", {540, 1740}},
                        {"over a history row", {540, 250}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A new world for each case, so a tile left over from one release point cannot influence the
    // next.
    ScenarioWorld world;
    auto& board = world.OpenDaily(Difficulty::Medium);
    world.TapLetters("CRANE");
    ASSERT_FALSE(board.deadZone->IsActive());
    auto lifted = MakeHandle(*world.Slot(4).GetCurrentTile());
    const Vec2 at = EventSystem::ScreenPosition(lifted->gameObject());
    world.engine.Events().PointerPressed(at);
    // The tile is moved but not let go, which holds the drag in the middle so that the state in
    // the air can be checked.
    world.engine.Events().PointerMoved(at + Vec2{0, -60});
    EXPECT_TRUE(board.deadZone->IsActive()) << "the row is incomplete while the tile is in the air";
    EXPECT_FALSE(board.submitButton->Interactable());
    // This is the index of the first empty slot, here the last one, which the lifted E has just
    // left.
    EXPECT_EQ(board.CurrentIndex(), 4);
    world.engine.Events().PointerReleased(c.release);
    world.engine.RunFrames(1);
    EXPECT_FALSE(lifted);
    // The E is gone and its slot is free, so the S tapped next makes CRANS.
    EXPECT_EQ(world.SlotLetters(), "CRAN.");
    world.TapLetters("S");
    EXPECT_EQ(world.SlotLetters(), "CRANS") << "the next tap fills the emptied slot";
  }
}

// Where a player may let a tile go outside the slots while the row has a gap.
struct ReleasePlace {
  const char* where;
  // A function and not a fixed point, because most places depend on the world's layout and the
  // banner has to be brought up first.
  std::function<Vec2(ScenarioWorld&)> point;  // screen point of the release
};

Vec2 CentreOf(const GameObject& object) { return EventSystem::ScreenPosition(object); }

const ReleasePlace kReleasePlaces[] = {
    {"over DEL", [](ScenarioWorld& w) { return CentreOf(*w.engine.Find("TestGameScene/Board/Backspace")); }},
    {"over the message banner",
     [](ScenarioWorld& w) {
       // The message is given 5 s, so it is still up when the tile is let go; the 0.5 s after it
       // let the banner come into view before its centre is read.
       w.Board().errorPopupController->FireErrorPopup("WORD NOT IN THE LIST!", 5);
       w.RunFor(0.5);
       return CentreOf(w.Board().errorPopupController->gameObject());
     }},
    {"over the submit button", [](ScenarioWorld& w) { return CentreOf(w.Board().submitButton->gameObject()); }},
    {"past the canvas's edge", [](ScenarioWorld&) { return Vec2{-40, 1150}; }},
};

// Drags from `from` to `to` in five steps and lets go there.
void DragTo(ScenarioWorld& world, Vec2 from, Vec2 to) {
  EventSystem& events = world.engine.Events();
  events.PointerPressed(from);
  // The cast keeps the division in floating point; in whole numbers the first four steps would all
  // be 0. The fifth factor is 1, so the last move ends exactly at the release point.
  for (int step = 1; step <= 5; ++step) events.PointerMoved(from + (to - from) * (static_cast<float>(step) / 5));
  events.PointerReleased(to);
  // One frame is run so that a destroyed tile is really gone before the caller counts.
  world.engine.RunFrames(1);
}

// What the player sees is what is scored: every tile on the board stands in
// the slot that holds it.
void ExpectOnlySlottedTiles(ScenarioWorld& world) {
  std::size_t held = 0;
  for (const auto& zone : world.Board().guessDropZones) {
    DragTile* tile = zone->GetCurrentTile();
    if (tile == nullptr) continue;
    ++held;
    EXPECT_EQ(tile->rectTransform().WorldPosition(), zone->rectTransform().WorldPosition()) << tile->GetTileLetter();
  }
  // The loop has matched each held tile with its slot's position, and this compares the totals:
  // three tiles in slots but four children means that one lies loose.
  EXPECT_EQ(world.Board().tileArea->ChildCount(), held) << "a tile lies loose on the board";
}

TEST(ReleaseOutsideTheSlotsScenario, WhileTheRowHasAGapATileLetGoAnywhereButASlotIsDestroyed) {
  for (const ReleasePlace& place : kReleasePlaces) {
    // Each place is tried with a tile from the bank and with one lifted out of the row, since the
    // second also has to leave its slot empty.
    for (bool lifted : {false, true}) {
      SCOPED_TRACE(std::string(lifted ? "a tile lifted out of its slot, " : "a fresh tile, ") + place.where);
      ScenarioWorld world;
      world.OpenDaily(Difficulty::Medium);
      world.TapLetters("CRA");
      // Found after the letters are tapped and before the drag starts, because asking for the
      // banner's place also shows the banner and runs half a second.
      const Vec2 release = place.point(world);
      DragTile* slotted = world.Slot(2).GetCurrentTile();
      const Vec2 from = lifted ? CentreOf(slotted->gameObject()) : CentreOf(world.Spawner('B').gameObject());
      DragTo(world, from, release);
      // Lifting the A out of CRA leaves CR, while a fresh B that is thrown away leaves CRA as it
      // was.
      EXPECT_EQ(world.SlotLetters(), lifted ? "CR..." : "CRA..");
      ExpectOnlySlottedTiles(world);
      // The next taps fill the row as the player sees it, and that is the guess.
      world.TapLetters(lifted ? "ANE" : "NE");
      // The taps fill the gaps from the left: A, N, E after CR, or N, E after CRA. Both ways end
      // in CRANE with no loose tile.
      EXPECT_EQ(world.SlotLetters(), "CRANE");
      ExpectOnlySlottedTiles(world);
    }
  }
}

TEST_F(DragInputScenario, AFreshTileLetGoBesideAFullRowWaitsWhereItCoversNothingAndNowhereElse) {
  world.TapLetters("CRANE");
  const Vec2 bank = CentreOf(world.Spawner('B').gameObject());
  // Over the bank, between two slots, over DEL or the submit button, or past
  // the edge, it would hide a control.
  const struct {
    const char* where;
    Vec2 point;
  } covering[] = {{"the bank's corner", {60, 1150}},
                  {"between two slots", {455, 1045}},
                  {"DEL", CentreOf(*world.engine.Find("TestGameScene/Board/Backspace"))},
                  {"the submit button", CentreOf(Board().submitButton->gameObject())},
                  {"past the right edge", {1075, 1760}}};
  // All points are tried in the same world, so the count has to return to 5 after each; a tile
  // left behind would also spoil the points that follow.
  for (const auto& c : covering) {
    DragTo(world, bank, c.point);
    EXPECT_EQ(Board().tileArea->ChildCount(), 5u) << "let go over " << c.where;
    EXPECT_EQ(world.SlotLetters(), "CRANE") << "let go over " << c.where;
  }
  // Beside the submit button nothing takes a touch: there it waits.
  DragTo(world, bank, {130, 1760});
  ASSERT_EQ(Board().tileArea->ChildCount(), 6u);
  // The five slotted tiles came first, so the sixth child is the one just dropped.
  DragTile& loose = *Board().tileArea->Child(5)->GetComponent<DragTile>();
  EXPECT_EQ(loose.CurrentDropZone(), nullptr);
  EXPECT_EQ(world.SlotLetters(), "CRANE") << "the row is untouched";

  // It has no slot to swap: a tile dropped on it is thrown away.
  auto dropped = MakeHandle(TileIn(0));
  world.Drag(dropped->gameObject(), loose.gameObject());
  world.engine.RunFrames(1);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(loose.CurrentDropZone(), nullptr);
  // The C is destroyed and does not return to slot 0, and the waiting B does not move in by
  // itself.
  EXPECT_EQ(world.SlotLetters(), ".RANE");

  world.Drag(loose.gameObject(), world.Slot(0).gameObject());
  // A waiting tile can still be dragged. Put into the emptied first slot, it completes the row as
  // BRANE.
  EXPECT_EQ(world.SlotLetters(), "BRANE");
  EXPECT_EQ(loose.CurrentDropZone(), &world.Slot(0));
  ExpectOnlySlottedTiles(world);
}

TEST_F(DragInputScenario, ATileThrownOntoTheBankIsDestroyed) {
  world.TapLetters("CRA");
  auto thrown = MakeHandle(TileIn(0));
  // The bank's tile makers are no slots: a drop on Q destroys the C and does not change it for a
  // Q. The first gap is then slot 0.
  EXPECT_TRUE(world.Drag(thrown->gameObject(), world.Spawner('Q').gameObject()));
  world.engine.RunFrames(1);
  EXPECT_FALSE(thrown);
  EXPECT_EQ(world.SlotLetters(), ".RA..");
  EXPECT_EQ(Board().CurrentIndex(), 0);
}

TEST_F(DragInputScenario, SubmittedTilesCanNeitherBeMovedNorTakeDrops) {
  world.TypeAndSubmit("SLATE");
  // The tiles belong to the history row only after their flight, so the test waits for all five
  // before it takes one.
  ASSERT_TRUE(world.RunUntil([&] { return Board().previousGuesses[0]->CurrentTiles().size() == 5; }));
  auto submitted = Board().previousGuesses[0]->CurrentTiles()[0];
  ASSERT_TRUE(submitted);
  const Vec2 before = submitted->rectTransform().Position();

  world.Drag(submitted->gameObject(), world.Slot(0).gameObject());
  world.engine.RunFrames(1);
  ASSERT_TRUE(submitted);
  // Parent and position both have to be unchanged, so the submitted tile was neither taken over by
  // the slot nor shifted by the drag.
  EXPECT_EQ(submitted->gameObject().Parent(), &Board().previousGuesses[0]->gameObject());
  EXPECT_EQ(submitted->rectTransform().Position(), before);
  EXPECT_EQ(world.SlotLetters(), ".....");

  world.Drag(world.Spawner('B').gameObject(), submitted->gameObject());
  world.engine.RunFrames(1);
  EXPECT_TRUE(submitted) << "a submitted tile is not replaced";
  EXPECT_EQ(Board().previousGuesses[0]->CurrentTiles().size(), 5u);
  EXPECT_EQ(world.SlotLetters(), ".....");
  EXPECT_EQ(Board().tileArea->ChildCount(), 0u) << "the drop fell through to the dead zone";
}

TEST_F(DragInputScenario, TapsStopAtAFullRowAndBackspaceStopsAtAnEmptyOne) {
  // Counts are compared with this starting value, so clicks made while the board was opening do
  // not matter.
  const int clicks = world.CountOf("ui_click");
  world.PressBackspace();
  EXPECT_EQ(world.CountOf("ui_click"), clicks) << "backspace on an empty row plays nothing";

  world.TapLetters("CRANE");
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 5);
  world.TapLetters("B");
  world.engine.RunFrames(1);
  EXPECT_EQ(world.SlotLetters(), "CRANE");
  EXPECT_EQ(Board().tileArea->ChildCount(), 5u) << "a tap on a full row makes no tile";

  // With a gap, backspace takes the tile just before the first gap.
  world.Drag(TileIn(1).gameObject(), world.Spawner('Q').gameObject());
  world.engine.RunFrames(1);
  ASSERT_EQ(world.SlotLetters(), "C.ANE");
  world.PressBackspace();
  // The R was thrown away, so the first gap is slot 1 and backspace removes the C before it, not
  // the E at the end of the row.
  EXPECT_EQ(world.SlotLetters(), "..ANE");
  EXPECT_EQ(Board().CurrentIndex(), 0);
}

TEST_F(DragInputScenario, ColourVisionRepaintsTheHistoryAndTheBankButNotTheRowAsSoonAsItIsWritten) {
  world.TypeAndSubmit("SLATE");
  ASSERT_TRUE(world.RunUntil([&] { return Board().previousGuesses[0]->CurrentTiles().size() == 5; }));
  // These three tiles have not been submitted, so they have no result and must keep their face
  // when the palette changes.
  world.TapLetters("TRA");
  const Color unscored = TileIn(0).backgroundImage->GetColor();

  // The board observes the setting: no one tells it to repaint.
  world.preferences.SetInt(PrefKeys::IsColorVision.name, 1);
  const auto& row = Board().previousGuesses[0]->CurrentTiles();
  // SLATE against CRANE: S, L and T are not in the answer, A and E are in place.
  const Correctness expected[] = {Correctness::Incorrect, Correctness::Incorrect, Correctness::Correct,
                                  Correctness::Incorrect, Correctness::Correct};
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(row[i]->backgroundImage->GetColor(), Painted(expected[i], true)) << "history tile " << i;
  }
  EXPECT_EQ(TileIn(0).backgroundImage->GetColor(), unscored) << "tiles in the slots keep their face";
  EXPECT_EQ(world.Spawner('A').GetCorrectness(), Correctness::Correct);
  EXPECT_EQ(world.Spawner('A').gameObject().GetComponent<Image>()->GetColor(), Painted(Correctness::Correct, true));
  EXPECT_EQ(world.Spawner('S').gameObject().GetComponent<Image>()->GetColor(), Painted(Correctness::Incorrect));
  EXPECT_TRUE(Board().previousGuesses[1]->CurrentTiles().empty());

  world.preferences.SetInt(PrefKeys::IsColorVision.name, 0);
  // Only the setting changes; the results stay stored on the tiles and the bank, so switching back
  // brings the normal colours again.
  EXPECT_EQ(row[2]->backgroundImage->GetColor(), Painted(Correctness::Correct, false)) << "and back";
  EXPECT_EQ(world.Spawner('A').gameObject().GetComponent<Image>()->GetColor(), Painted(Correctness::Correct, false));
}

TEST(DragColourVisionScenario, EasysFreeLetterInItsSlotTakesTheColourVisionPaletteAtOnce) {
  ScenarioWorld world;
  world.OpenDaily(Difficulty::Easy, 2);  // the free letter goes to the third slot
  world.RunFor(1);
  DragTile* free = world.Slot(2).GetCurrentTile();
  ASSERT_NE(free, nullptr);
  ASSERT_EQ(free->backgroundImage->GetColor(), Painted(Correctness::Correct));
  world.preferences.SetInt(PrefKeys::IsColorVision.name, 1);
  // This tile also lies in a slot, but unlike one the player has just placed it carries a result,
  // so it is repainted, and without a frame in between.
  EXPECT_EQ(free->backgroundImage->GetColor(), Painted(Correctness::Correct, true));
}

TEST_F(DragInputScenario, AnAcceptedGuessFliesToItsRowAndLeavesTheSlotsEmpty) {
  world.TypeAndSubmit("SLATE");
  // Reveal (2 s) and 0.5 s, then the board takes input again 0.5 s into
  // the 2 s flight.
  world.engine.RunFrames(ScenarioWorld::Frames(3.0) - 1);
  // The reveal, the 0.5 s and the first 0.5 s of the flight make 3 s, or 600 frames. After 599 the
  // board is still blocked and the next frame opens it.
  EXPECT_TRUE(Board().IsInputBlocked());
  world.engine.RunFrames(1);
  EXPECT_FALSE(Board().IsInputBlocked());
  EXPECT_EQ(world.SlotLetters(), ".....");
  // During the flight the tiles belong neither to the slots nor to the history row, so both are
  // empty and the player can already type.
  EXPECT_TRUE(Board().previousGuesses[0]->CurrentTiles().empty()) << "still in flight";
  // The remaining 1.5 s of the 2 s flight; after them the row owns its five tiles.
  world.engine.RunFrames(ScenarioWorld::Frames(1.5));
  ASSERT_EQ(Board().previousGuesses[0]->CurrentTiles().size(), 5u);
  const auto& row = *Board().previousGuesses[0];
  const float scale = TestGameLayout::HistoryScale;
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& tile = *row.CurrentTiles()[i];
    const auto& socket = *row.guessTiles[i];
    EXPECT_EQ(tile.GetTileLetter(), std::string("SLATE")[i]);
    // Positions are compared in world space and with a small tolerance, because the tile and its
    // socket reach them through different calculations.
    EXPECT_NEAR(tile.rectTransform().WorldPosition().x, socket.rectTransform().WorldPosition().x, 0.01f);
    EXPECT_NEAR(tile.rectTransform().WorldPosition().y, socket.rectTransform().WorldPosition().y, 0.01f);
    EXPECT_NEAR(tile.rectTransform().WorldScale().x, scale, 1e-4f);
  }
  // The mover has to be back at its start, or the next guess would begin its flight from the wrong
  // place.
  EXPECT_EQ(Board().tileMover->rectTransform().AnchoredPosition(), Board().tileMover->StartPosition());
}

TEST(EasyRoundScenario, TheFreeLetterIsNeverFirstOrLastAndTapsPassOverIt) {
  for (int draw : {1, 2, 3}) {
    SCOPED_TRACE("free letter drawn at " + std::to_string(draw));
    ScenarioWorld world;
    // The requests made while the world was built are skipped, so only draws made from opening the
    // round onwards are looked at.
    const auto before = world.random.Requests().size();
    auto& board = world.OpenDaily(Difficulty::Easy, draw);
    // The upper bound is exclusive: {1, 4} gives 1, 2 or 3, which leaves out the first and the
    // last slot of five.
    EXPECT_EQ(BoardDraws(world, before), (std::vector<ScenarioRandom::Request>{{1, 4}}))
        << "one draw among the inner positions 1 ... 3";
    std::string expected = ".....";
    expected[static_cast<std::size_t>(draw)] = kFiveLetterAnswer[static_cast<std::size_t>(draw)];
    EXPECT_EQ(world.SlotLetters(), expected);
    DragTile& free = *world.Slot(static_cast<std::size_t>(draw)).GetCurrentTile();
    EXPECT_EQ(free.GetCorrectness(), Correctness::Correct);
    EXPECT_EQ(free.backgroundImage->GetColor(), Painted(Correctness::Correct));
    EXPECT_TRUE(free.CanDrag());

    std::string rest(kFiveLetterAnswer);
    // For draw 2 the A is taken out and CRNE is tapped. C and R fill slots 0 and 1, the taps pass
    // over the A, and N and E fill slots 3 and 4.
    rest.erase(static_cast<std::size_t>(draw), 1);
    world.TapLetters(rest);
    EXPECT_EQ(world.SlotLetters(), std::string(kFiveLetterAnswer));
    EXPECT_TRUE(board.submitButton->Interactable());
  }
}

TEST(EasyRoundScenario, AMovedFreeTileKeepsItsColourUntilScored) {
  ScenarioWorld world;
  world.OpenDaily(Difficulty::Easy, 2);
  DragTile& free = *world.Slot(2).GetCurrentTile();
  // The A goes from slot 2 to slot 4, where it is wrong for CRANE, yet it stays in the colour of a
  // correct letter. CRNE then fills the first four slots.
  world.Drag(free.gameObject(), world.Slot(4).gameObject());
  EXPECT_EQ(world.SlotLetters(), "....A");
  EXPECT_EQ(free.backgroundImage->GetColor(), Painted(Correctness::Correct));
  world.TapLetters("CRNE");
  EXPECT_EQ(world.SlotLetters(), "CRNEA");
}

TEST(EasyRoundScenario, WithoutASpawnerOfTheDrawnLetterTheRoundStartsWithoutAFreeLetter) {
  ScenarioWorld world;
  world.services.rounds->StartDailyRound(Difficulty::Easy);
  // The scene is built by hand and not through OpenDaily, so that a spawner can be removed before
  // the board starts in the first frame.
  auto& board = BuildTestGameScene(world.engine, world.preferences, world.random);
  // The letters are read from the layout when the board starts; by name here.
  const auto removed = std::erase_if(
      board.spawners, [](const Handle<TileSpawner>& spawner) { return spawner->gameObject().Name() == "SpawnerA"; });
  // Exactly one has to be removed; if the name matched nothing, the round would get its free
  // letter and the test would check the wrong case.
  ASSERT_EQ(removed, 1u);
  world.random.Queue(2);  // the A of CRANE
  // This frame starts the board, which draws the queued 2, finds no spawner for A and goes on with
  // empty slots and open input.
  world.engine.RunFrames(1);
  EXPECT_EQ(world.SlotLetters(), ".....");
  EXPECT_EQ(board.CurrentIndex(), 0);
  EXPECT_FALSE(board.IsInputBlocked());
}

TEST(MediumRoundScenario, StartsWithEmptySlotsAndDrawsNoFreeLetter) {
  ScenarioWorld world;
  const auto before = world.random.Requests().size();
  world.OpenDaily(Difficulty::Medium);
  EXPECT_EQ(world.SlotLetters(), ".....");
  EXPECT_TRUE(BoardDraws(world, before).empty());
  EXPECT_FALSE(world.Board().submitButton->Interactable());
  // The dead zone is shown while the row is incomplete, and at the start all five slots are empty.
  EXPECT_TRUE(world.Board().deadZone->IsActive());
}

}  // namespace
}  // namespace zr::testing
