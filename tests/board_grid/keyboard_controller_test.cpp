/*
 * Tests the on-screen keyboard against a board that only records what it is asked to do. Input
 * arrives as taps on the keys, as key events published through the engine, or by direct calls to
 * PressKey, and it ends in the same three board calls. Scores take another path: UpdateKeyColors
 * stores a result on a key, and UpdateAllKeysSimultaneously paints what is stored. The audio
 * recording tells whether a press was accepted, since an accepted press clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_grid/keyboard_controller.h"
#include "board_grid/keyboard_key.h"
#include "platform/engine/image.h"
#include "tests/board_grid/grid_test_world.h"

namespace zr::testing {
namespace {

constexpr Color kGreen{36, 255, 65, 255};
constexpr Color kYellow{242, 231, 80, 255};
constexpr Color kGrey{150, 150, 150, 255};
constexpr Color kOrange{245, 121, 58, 255};
constexpr Color kBlue{133, 192, 249, 255};

// Records what the keys asked of the board: "A", "<" (delete), "!" (submit).
class RecordingBoard : public Component, public KeyboardTarget {
 public:
  void SetCurrentLetter(char character) override { typed.push_back(character); }
  void DeleteCurrentLetter() override { typed.push_back('<'); }
  void SubmitCurrentRow() override { typed.push_back('!'); }

  // Letters, deletes and submits share one string, so a comparison also checks the order in which
  // they came.
  std::string typed;
};

class KeyboardTest : public ::testing::Test {
 protected:
  // Runs after the members below are built. The board is attached before the first frame, so the
  // keys have somewhere to send their presses from the start.
  KeyboardTest() {
    keyboard.rectTransform().SetPosition({0, 620});
    keyboard.SetTarget(board);
    world.engine.RunFrames(1);  // the keys' Start: buttons and captions
  }

  // Pass only a letter the keyboard has, because the result of the search is dereferenced
  // unchecked.
  KeyboardKey& Key(char letter) { return *keyboard.FindLetterKey(letter); }
  // Finds the submit key for true and the delete key for false. ADD_FAILURE marks the test as
  // failed but lets it go on, so some key must still be returned.
  KeyboardKey& Special(bool submit) {
    for (const auto& key : keyboard.keys) {
      if (submit ? key->isSubmit : key->isDelete) return *key;
    }
    ADD_FAILURE() << "no such key";
    return *keyboard.keys.front();
  }
  Color Painted(char letter) { return Key(letter).backgroundImage->GetColor(); }

  // Must come first: the keyboard and the board are both created inside this world.
  GridTestWorld world;
  KeyboardController& keyboard = Instantiate(KeyboardTemplate(world.preferences), world.screen);
  RecordingBoard& board = world.engine.CreateObject("Board").AddComponent<RecordingBoard>();
};

TEST_F(KeyboardTest, HasEveryLetterInQwertyRowsWithDeleteAndSubmitAThumbCanHit) {
  // Collects the letters in the order of the key list, which therefore has to run row by row from
  // the top. Delete and submit may stand anywhere in that list.
  std::string order;
  int deletes = 0;
  int submits = 0;
  for (const auto& key : keyboard.keys) {
    const Rect rect = key->rectTransform().WorldRect();
    EXPECT_GE(rect.size.x, 90) << key->gameObject().Name();
    EXPECT_GE(rect.size.y, 120) << key->gameObject().Name();
    // Half the width is taken from and added to the centre to get the edges, which must lie
    // between 0 and the canvas width of 1080.
    EXPECT_GE(rect.center.x - rect.size.x / 2, 0) << key->gameObject().Name() << " leaves the canvas";
    EXPECT_LE(rect.center.x + rect.size.x / 2, 1080) << key->gameObject().Name() << " leaves the canvas";
    if (key->isDelete) {
      ++deletes;
      EXPECT_EQ(key->letterText->Text(), "DEL");
    } else if (key->isSubmit) {
      ++submits;
      EXPECT_EQ(key->letterText->Text(), "ENTER");
    } else {
      order.push_back(key->keyLetter);
      EXPECT_EQ(key->letterText->Text(), std::string(1, key->keyLetter));
    }
  }
  EXPECT_EQ(order, "QWERTYUIOPASDFGHJKLZXCVBNM");
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(submits, 1);
}

TEST_F(KeyboardTest, TappedKeysClickAndReachTheBoard) {
  EXPECT_TRUE(world.engine.Events().Tap(Key('H').gameObject()));
  EXPECT_TRUE(world.engine.Events().Tap(Special(false).gameObject()));
  EXPECT_TRUE(world.engine.Events().Tap(Special(true).gameObject()));
  EXPECT_EQ(board.typed, "H<!");
  // Delete and submit click just as a letter does.
  EXPECT_EQ(world.Played("key_click"), 3);
}

TEST_F(KeyboardTest, PhysicalKeysTypeAsTheOnScreenKeys) {
  // A small letter from the event must reach the board as a capital. Published events and direct
  // PressKey calls are mixed here because both must give the same result.
  world.engine.Keys().Publish({KeyKind::Letter, 'q'});
  keyboard.PressKey({KeyKind::Letter, 'Z'});
  keyboard.PressKey({KeyKind::Backspace, 0});
  world.engine.Keys().Publish({KeyKind::Enter, 0});
  EXPECT_EQ(board.typed, "QZ<!");
  EXPECT_EQ(world.Played("key_click"), 4) << "every press clicks, as a tap does";
  // Escape and the keys that move the focus or scroll are not the board's.
  for (KeyKind kind : {KeyKind::Escape, KeyKind::Tab, KeyKind::Space, KeyKind::Up, KeyKind::PageDown, KeyKind::End}) {
    keyboard.PressKey({kind, 0});
  }
  EXPECT_EQ(board.typed, "QZ<!") << "none of them submits or erases";

  // A cover over the keys (as the input blocker) takes key presses as it takes taps.
  GameObject& cover = world.engine.CreateObject("Cover", &world.screen);
  // As large as the whole canvas, so no key is left uncovered.
  cover.rectTransform().SetSize({1080, 1920});
  cover.AddComponent<Image>();
  keyboard.PressKey({KeyKind::Letter, 'A'});
  world.engine.Keys().Publish({KeyKind::Enter, 0});
  EXPECT_EQ(board.typed, "QZ<!") << "a covered keyboard takes no key presses";
  // The count stays at 4, so a covered press is turned away before the click and not only kept
  // from the board.
  EXPECT_EQ(world.Played("key_click"), 4);

  // Once the cover is inactive, the next press works with no other step needed.
  cover.SetActive(false);
  keyboard.PressKey({KeyKind::Letter, 'A'});
  EXPECT_EQ(board.typed, "QZ<!A");
}

TEST_F(KeyboardTest, KeyboardStopsListeningWhenItsScreenGoes) {
  // The board is an object of its own and outlives the keyboard, so a key event that was still
  // delivered would show up in `typed`.
  Destroy(keyboard.gameObject());
  world.engine.RunFrames(1);
  world.engine.Keys().Publish({KeyKind::Letter, 'A'});
  EXPECT_EQ(world.engine.Keys().ListenerCount(), 0u);
  EXPECT_EQ(board.typed, "");
}

TEST_F(KeyboardTest, KeysKeepTheBestScoreAndShowItOnlyWhenRepainted) {
  struct Case {
    char letter;
    std::vector<Correctness> offers;
    Correctness stored;
    Color shown;
  };
  // Correct wins over both other results whichever comes first: A rises to it, while B and C do
  // not fall from it. D shows that the same offer made twice changes nothing.
  const std::vector<Case> cases{
      {'A', {Correctness::Exists, Correctness::Correct}, Correctness::Correct, kGreen},
      {'B', {Correctness::Correct, Correctness::Exists}, Correctness::Correct, kGreen},
      {'C', {Correctness::Correct, Correctness::Incorrect}, Correctness::Correct, kGreen},
      {'D', {Correctness::Exists, Correctness::Exists}, Correctness::Exists, kYellow},
      {'E', {Correctness::Incorrect}, Correctness::Incorrect, kGrey},
  };
  // Z is offered no score in this test, so its colour stands for a key that has not been scored.
  const Color untouched = Painted('Z');
  for (const Case& c : cases) {
    for (Correctness offer : c.offers) keyboard.UpdateKeyColors(c.letter, offer);
    EXPECT_EQ(Key(c.letter).GetCorrectness(), c.stored) << c.letter;
    EXPECT_EQ(Painted(c.letter), untouched) << c.letter << " repainted before the keyboard was asked";
  }
  keyboard.UpdateAllKeysSimultaneously();
  for (const Case& c : cases) EXPECT_EQ(Painted(c.letter), c.shown) << c.letter;
  EXPECT_EQ(Painted('Z'), untouched) << "an unscored key keeps its colour";
}

TEST_F(KeyboardTest, RepaintReadsTheColourVisionPaletteEachTime) {
  keyboard.UpdateKeyColors('A', Correctness::Correct);
  keyboard.UpdateKeyColors('B', Correctness::Exists);
  keyboard.UpdateKeyColors('C', Correctness::Incorrect);
  // The scores are offered once, above. Both repaints work from those stored values and differ
  // only in the preference read at the time.
  world.SetColorVision(true);
  keyboard.UpdateAllKeysSimultaneously();
  EXPECT_EQ(Painted('A'), kOrange);
  EXPECT_EQ(Painted('B'), kBlue);
  EXPECT_EQ(Painted('C'), kGrey);
  world.SetColorVision(false);
  keyboard.UpdateAllKeysSimultaneously();
  EXPECT_EQ(Painted('A'), kGreen);
  EXPECT_EQ(Painted('B'), kYellow);
}

}  // namespace
}  // namespace zr::testing
