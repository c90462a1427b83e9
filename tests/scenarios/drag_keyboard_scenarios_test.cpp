// The physical keyboard on the tile-drag board, through the real scene: keys
// act as the taps they stand for, and only where such a tap would land.

#include <functional>
#include <string>
#include <string_view>

#include "round/tutorial_popup.h"
#include "platform/engine/button.h"
#include "platform/engine/key_input.h"
#include "platform/engine/keyboard_focus.h"
#include "records/daily_finished_popup.h"
#include "shell/error_popup_controller.h"
#include "common/preference_keys.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

// Publishes key presses straight to the engine's key source and reads the outcome from the board's
// slots, tile count and guess counter. A test opens the board first and presses keys after,
// because the board has to be listening by then. Slot letters are read right after a press, while
// tile counts and error messages are read after a frame has run. The covered-board cases build a
// world of their own each, so one finished round cannot affect the next case.
class DragKeyboardScenario : public ::testing::Test {
 protected:
  void Letters(std::string_view letters) {
    for (char letter : letters) Press({KeyKind::Letter, letter});
  }
  void Press(KeyPress press) { world.engine.Keys().Publish(press); }
  std::size_t TilesOnBoard() { return world.Board().tileArea->ChildCount(); }

  ScenarioWorld world;
};

TEST_F(DragKeyboardScenario, KeysTypeBackspaceAndSubmitAsTheirTapsDo) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  // Opening the board may already have clicked, so the three letters are measured as a difference
  // from this count.
  const int clicks = world.CountOf("ui_click");
  Letters("sLa");
  EXPECT_EQ(world.SlotLetters(), "SLA..") << "either case types the spawner's letter";
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 3);

  Press({KeyKind::Backspace, 0});
  EXPECT_EQ(world.SlotLetters(), "SL...");
  world.engine.RunFrames(1);
  EXPECT_EQ(TilesOnBoard(), 2u) << "the removed tile is gone";

  Press({KeyKind::Enter, 0});
  world.engine.RunFrames(1);
  EXPECT_EQ(board.CurrentGuess(), 0) << "Enter on an incomplete row sends nothing";

  // The row holds S and L, so A, T and E fill slots three to five and B finds no room.
  Letters("ATEB");
  world.engine.RunFrames(1);
  EXPECT_EQ(world.SlotLetters(), "SLATE");
  EXPECT_EQ(TilesOnBoard(), 5u) << "a key on a full row makes no tile";

  Press({KeyKind::Enter, 0});
  EXPECT_EQ(board.CurrentGuess(), 1);
  // The guess counter rises at once, but the reveal keeps input blocked. Letters typed before it
  // ends would be dropped, hence the wait before the second word.
  EXPECT_TRUE(board.IsInputBlocked());
  ASSERT_TRUE(world.RunUntil([&] { return !board.IsInputBlocked(); }));
  EXPECT_EQ(world.SlotLetters(), ".....");

  Letters("CRANE");
  Press({KeyKind::Enter, 0});
  ASSERT_TRUE(world.RunUntil([&] { return board.dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
  EXPECT_EQ(board.CurrentGuess(), 2);
}

TEST_F(DragKeyboardScenario, EnterDoesNotResendARejectedRow) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  Letters("CRNAE");
  Press({KeyKind::Enter, 0});
  world.engine.RunFrames(1);
  ASSERT_EQ(board.errorPopupController->label->Text(), "WORD NOT IN THE LIST!");
  // Three seconds let the message leave, so the position read next is its resting place and any
  // later move means it was shown again.
  world.RunFor(3);
  const Vec2 hidden = board.errorPopupController->rectTransform().Position();

  Press({KeyKind::Enter, 0});
  world.RunFor(1);
  EXPECT_EQ(board.errorPopupController->rectTransform().Position(), hidden) << "the unchanged row was sent again";

  // The row goes from CRNAE to CRNA and back to CRNAE. The letters end up the same, so it is the
  // edit itself that makes the row sendable again.
  Press({KeyKind::Backspace, 0});
  Letters("E");
  Press({KeyKind::Enter, 0});
  world.engine.RunFrames(1);
  EXPECT_NE(board.errorPopupController->rectTransform().Position(), hidden) << "a changed row can be sent";
}

TEST(DragKeyboardCoverScenario, KeysAreDroppedWhileTheBoardIsCovered) {
  struct Case {
    const char* cover;
    // Returns void because ASSERT_TRUE can only be used in a function without a result.
    std::function<void(ScenarioWorld&)> coverBoard;
    std::string_view rowUnderCover;
  };
  const Case cases[] = {
      {"the input blocker during a reveal",
       [](ScenarioWorld& w) {
         w.TypeAndSubmit("SLATE");
         // Half a second falls inside the reveal, while the input blocker is up and the guessed
         // tiles still stand in the row.
         w.RunFor(0.5);
       },
       "SLATE"},
      {"a finished round's popup",
       [](ScenarioWorld& w) {
         w.TypeAndSubmit("CRANE");
         ASSERT_TRUE(w.RunUntil([&] { return w.Board().dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
         w.RunFor(1);
       },
       "CRANE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cover);
    ScenarioWorld w;
    auto& board = w.OpenDaily(Difficulty::Medium);
    c.coverBoard(w);
    // Read once the cover is up, since the covering step has itself submitted a guess.
    const int guesses = board.CurrentGuess();
    for (char letter : std::string_view("QZ")) w.engine.Keys().Publish({KeyKind::Letter, letter});
    // Backspace is the telling key: the row is full, so letters would find no room even on an open
    // board, but a Backspace that got through would remove the last tile.
    w.engine.Keys().Publish({KeyKind::Backspace, 0});
    w.engine.Keys().Publish({KeyKind::Enter, 0});
    w.engine.RunFrames(1);
    EXPECT_EQ(w.SlotLetters(), c.rowUnderCover);
    EXPECT_EQ(board.tileArea->ChildCount(), 5u);
    EXPECT_EQ(board.CurrentGuess(), guesses);
  }
}

TEST_F(DragKeyboardScenario, TheOpenTutorialTakesNoKeysUntilClosed) {
  // Has to be written before the board opens, because the tutorial comes up with the board.
  WritePref(world.preferences, PrefKeys::HasShowTutorial, 0);
  auto& board = world.OpenDaily(Difficulty::Medium);
  world.RunFor(2);
  Letters("CR");
  EXPECT_EQ(world.SlotLetters(), ".....") << "the open tutorial covers the bank";

  board.tutorialPopup->CloseTutorial();
  world.RunFor(2);
  Letters("CR");
  EXPECT_EQ(world.SlotLetters(), "CR...");
  Press({KeyKind::Backspace, 0});
  EXPECT_EQ(world.SlotLetters(), "C....");
}

TEST_F(DragKeyboardScenario, AGoneBoardNoLongerListens) {
  world.OpenDaily(Difficulty::Medium);
  // Other parts of the scene may listen too, so only the drop by one is checked, not a total.
  const std::size_t listening = world.engine.Keys().ListenerCount();
  Destroy(world.Board().gameObject());
  world.engine.RunFrames(1);
  EXPECT_EQ(world.engine.Keys().ListenerCount(), listening - 1);
  Letters("C");  // must not reach the destroyed board
}

// Focus and typing on one board: while a button has the focus (after Tab),
// Enter presses it; a letter or Backspace hands the keyboard back, so Enter
// submits the row again.
TEST_F(DragKeyboardScenario, EnterPressesTheFocusedButtonUntilTypingTakesTheKeyboardBack) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  KeyboardFocus& focus = world.engine.Focus();
  Letters("SLATE");
  world.engine.RunFrames(1);
  auto focusedName = [&] { return focus.Focused() != nullptr ? focus.Focused()->gameObject().Name() : ""; };
  // Ten presses at most, so a button that Tab cannot reach fails the assertion below instead of
  // looping forever.
  for (int tab = 0; tab < 10 && focusedName() != "Backspace"; ++tab) Press({KeyKind::Tab, 0});
  ASSERT_EQ(focusedName(), "Backspace") << "Tab reaches the board's backspace button";

  Press({KeyKind::Enter, 0});
  world.engine.RunFrames(1);
  EXPECT_EQ(world.SlotLetters(), "SLAT.") << "Enter pressed the focused button";
  EXPECT_EQ(board.CurrentGuess(), 0) << "and sent no guess";

  // This one key does two things: it fills the fifth slot again and clears the focus, and the
  // Enter that follows needs both.
  Letters("E");
  EXPECT_EQ(focus.Focused(), nullptr) << "typing takes the keyboard back";
  Press({KeyKind::Enter, 0});
  EXPECT_EQ(board.CurrentGuess(), 1) << "Enter submits the row again";
}

}  // namespace
}  // namespace zr::testing
