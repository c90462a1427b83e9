// Rounds on the keyboard grid board, played through the real "GameScene"
// with the on-screen keys: the submit sequence's waits, the keyboard's
// colours, the messages that cost no guess, the free letter, the result text
// and the next challenge.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/button.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "records/challenge_finished_popup.h"
#include "records/dailies_utility.h"
#include "records/daily_finished_popup.h"
#include "round/tutorial_popup.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shop/theme_utility.h"
#include "tests/scenarios/grid_player.h"

namespace zr::testing {
namespace {

constexpr std::string_view G = "\U0001F7E9";  // Correct
constexpr std::string_view Y = "\U0001F7E8";  // Exists
constexpr std::string_view W = "\u2B1C";      // Incorrect

constexpr Color kGreen{36, 255, 65, 255};
constexpr Color kYellow{242, 231, 80, 255};
constexpr Color kGrey{150, 150, 150, 255};

// Joins the squares with single spaces and no trailing one, the form in which a scored row appears
// in the result text.
std::string Row(std::initializer_list<std::string_view> squares) {
  std::string row;
  for (auto square : squares) {
    if (!row.empty()) row += ' ';
    row += square;
  }
  return row;
}

// Reads the painted colour, which can lag behind the key's GetCorrectness: a key may already hold
// Correct while it still looks unscored.
Color KeyColor(GridPlayer& player, char letter) { return player.Key(letter).backgroundImage->GetColor(); }

// Marks the tutorial as shown before a test opens a board, since an open tutorial lies over the
// keys and swallows typing. The challenge test below needs the tutorial and therefore does without
// this fixture.
class GridRoundScenario : public ::testing::Test {
 protected:
  GridRoundScenario() { WritePref(world.preferences, PrefKeys::HasShowTutorial, 1); }

  // Empty until the round's result is shown, so the tests use a non-empty text as the sign that
  // the round has ended.
  std::string DailyStatus() { return player.Board().dailyPopup->statusLabel->Text(); }

  // Must stay declared before the player, which keeps a reference to it: members are built in this
  // order and destroyed in reverse.
  ScenarioWorld world;
  GridPlayer player{world};
};

TEST_F(GridRoundScenario, MediumDailyWonAtTheFourthRow) {
  auto& board = player.OpenDaily(Difficulty::Medium);
  ASSERT_EQ(board.Rows().size(), 6u);
  const int balanceBefore = world.services.accounts->GetCoins();
  // The opening: 0.5 s, the first row turns over, 0.4 s more.
  world.engine.RunFrames(ScenarioWorld::Frames(0.9) - 1);
  // Checked one frame before the 0.9 s are up and again one frame later, which pins the end of the
  // opening to an exact frame.
  EXPECT_TRUE(board.IsInputBlocked());
  world.engine.RunFrames(1);
  EXPECT_FALSE(board.IsInputBlocked());

  player.PlayOpenGuess("SLATE");
  player.PlayOpenGuess("TRACE");
  player.PlayOpenGuess("BRINK");
  EXPECT_EQ(board.CurrentGuess(), 3);
  // The hidden word is CRANE. TRACE has C in the fourth place instead of the first, R was right in
  // TRACE and BRINK, and S from SLATE is not in the word.
  EXPECT_EQ(KeyColor(player, 'C'), kYellow) << "C was misplaced in TRACE";
  EXPECT_EQ(KeyColor(player, 'R'), kGreen);
  EXPECT_EQ(KeyColor(player, 'S'), kGrey);

  player.Type("CRANE");
  player.PressSubmit();
  EXPECT_TRUE(board.IsInputBlocked());
  EXPECT_FALSE(world.Tap(player.Key('Q').gameObject())) << "the blocker takes taps during the reveal";
  // Five tiles 0.4 s apart: the keys keep the old colours until 2 s have passed.
  world.engine.RunFrames(ScenarioWorld::Frames(2.0) - 1);
  // The last tile already has its colour while the key of C keeps the old one, so the keyboard
  // waits for the whole row and does not follow the tiles one by one.
  EXPECT_EQ(KeyColor(player, 'C'), kYellow) << "the keyboard repainted before the reveal was over";
  EXPECT_EQ(board.Rows()[3]->GetRowTiles()[4]->backgroundImage->GetColor(), kGreen) << "last tile revealed";
  world.engine.RunFrames(1);
  EXPECT_EQ(KeyColor(player, 'C'), kGreen);
  // Then 0.5 s before the win.
  world.engine.RunFrames(ScenarioWorld::Frames(0.5) - 1);
  // The win sound, the status, the guess count and the coins are checked around this single frame:
  // nothing may have happened one frame before the pause ends.
  EXPECT_EQ(world.CountOf("win_round"), 0);
  EXPECT_EQ(DailyStatus(), "");
  world.engine.RunFrames(1);
  EXPECT_EQ(world.CountOf("win_round"), 1);
  EXPECT_EQ(DailyStatus(), "SUCCESS!");
  EXPECT_EQ(board.CurrentGuess(), 4);
  EXPECT_EQ(world.services.accounts->GetCoins(), balanceBefore + 50);
  EXPECT_EQ(board.dailyPopup->coinsLabel->Text(), "50");

  // The header gives the tries used, then comes one line for each row played, with no newline at
  // the end. SLATE against CRANE gives W W G W G because only A and E stand in their places; TRACE
  // gives W G G Y G for its misplaced C.
  const std::string expected = std::string("Zirurize! (Android):  4/6  Medium") + "\n" + Row({W, W, G, W, G}) +
                               "\n" + Row({W, G, G, Y, G}) + "\n" + Row({W, G, W, G, W}) + "\n" +
                               Row({G, G, G, G, G});
  // Nobody has pressed the share button yet, so the single text on the clipboard was put there by
  // the daily's end itself.
  ASSERT_EQ(world.clipboard.Texts().size(), 1u);
  EXPECT_EQ(world.clipboard.Texts()[0], expected);
  const DailyGroup* group = world.services.dailies->GetDailyGroupByDifficulty(Difficulty::Medium);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->DailyEntries.size(), 1u);
  EXPECT_EQ(group->DailyEntries[0].Tries, 4);
  EXPECT_TRUE(group->DailyEntries[0].Correct);

  world.RunFor(3);
  EXPECT_TRUE(board.IsInputBlocked()) << "a finished board takes no more input";
  EXPECT_TRUE(world.Tap(board.dailyPopup->shareTextAndroidButton->gameObject()));
  world.engine.RunFrames(1);
  ASSERT_EQ(world.shareSheet.Requests().size(), 1u);
  EXPECT_EQ(world.shareSheet.Requests()[0].text, expected) << "the share button shares this board's text";
}

// Top and bottom edges on the canvas of everything under `object` that draws.
std::pair<float, float> VerticalExtent(const GameObject& object) {
  // Starts inside out so that the first image replaces both edges. Here y grows downwards, so
  // first is the top: an image centred at 100 with height 40 gives 80 and 120.
  std::pair<float, float> extent{1e9f, -1e9f};
  for (const Image* image : object.GetComponentsInChildren<Image>()) {
    const Rect rect = image->rectTransform().WorldRect();
    extent.first = std::min(extent.first, rect.center.y - rect.size.y / 2);
    extent.second = std::max(extent.second, rect.center.y + rect.size.y / 2);
  }
  return extent;
}

TEST_F(GridRoundScenario, SixRowsHeaderAndKeyboardFitTheCanvasWithoutOverlap) {
  // Medium has words of five letters and Hard of six, so the tiles are laid out differently and
  // both have to fit.
  for (Difficulty difficulty : {Difficulty::Medium, Difficulty::Hard}) {
    auto& board = player.OpenDaily(difficulty);
    player.WaitUntilTyping();
    // The opening turns over the first row alone; the others are turned here, and given half a
    // second, so that the measurement is of a board with its rows on show.
    for (const auto& row : board.Rows()) row->FlipTilesOver();
    world.RunFor(0.5);
    const auto header = VerticalExtent(board.infoContainer->gameObject());
    const auto rows = VerticalExtent(*board.areaTransform);
    const auto keys = VerticalExtent(board.keyBoardController->gameObject());
    // The canvas runs from 0 at the top to 1920 at the bottom, and the three parts must follow one
    // another: header, rows, keyboard.
    EXPECT_GE(header.first, 0);
    EXPECT_LT(header.second, rows.first) << "the header covers the rows";
    EXPECT_LT(rows.second, keys.first) << "the rows run into the keyboard";
    EXPECT_LE(keys.second, 1920) << "the keyboard leaves the canvas";
    // Leaves the scene before the next difficulty, so each pass opens its round from the main menu
    // and not from a running board.
    world.services.loading->MoveToMainMenu();
    world.RunFor(1);
  }
}

TEST_F(GridRoundScenario, ColourVisionRepaintsTheScoredRowsAndTheKeysAsSoonAsItIsWritten) {
  auto& board = player.OpenDaily(Difficulty::Medium);
  player.WaitUntilTyping();
  player.PlayOpenGuess("TRACE");  // I C C E C
  // Two letters that are not submitted, so the board holds a scored row and a half-typed one when
  // the setting changes.
  player.Type("SL");
  // The board observes the setting: no one tells it to repaint.
  WritePref(world.preferences, PrefKeys::IsColorVision, 1);
  // No frame is run between the write and these checks, so the repaint has to happen within the
  // write itself. TRACE scored T Incorrect, R Correct and C Exists, hence tiles 0, 1 and 3.
  const auto& tiles = board.Rows()[0]->GetRowTiles();
  EXPECT_EQ(tiles[1]->backgroundImage->GetColor(), (Color{245, 121, 58, 255}));
  EXPECT_EQ(tiles[3]->backgroundImage->GetColor(), (Color{133, 192, 249, 255}));
  EXPECT_EQ(tiles[0]->backgroundImage->GetColor(), kGrey);
  EXPECT_EQ(KeyColor(player, 'R'), (Color{245, 121, 58, 255})) << "a key showing Correct";
  EXPECT_EQ(KeyColor(player, 'C'), (Color{133, 192, 249, 255})) << "a key showing Exists";
  EXPECT_EQ(KeyColor(player, 'T'), kGrey);
  EXPECT_EQ(player.RowLetters(1), "SL***") << "the row being typed is untouched";

  WritePref(world.preferences, PrefKeys::IsColorVision, 0);
  EXPECT_EQ(tiles[1]->backgroundImage->GetColor(), kGreen) << "and back";
  EXPECT_EQ(KeyColor(player, 'R'), kGreen);
}

TEST_F(GridRoundScenario, ANewlyEquippedThemeReSkinsTheTilesOnShowAndKeepsTheScores) {
  const Theme& sunset = *world.services.themes->GetThemeByID(4);
  // The coins have to be there before the purchase. Equipping theme 1 again afterwards leaves
  // theme 4 owned but not worn, so the board is built in one skin and changes to the other while
  // on show.
  world.services.accounts->GiveCoins(600);
  world.services.accounts->PurchaseAndEquipTheme(4);
  world.services.accounts->EquipTheme(1);
  auto& board = player.OpenDaily(Difficulty::Medium);
  player.WaitUntilTyping();
  player.PlayOpenGuess("TRACE");  // I C C E C
  player.Type("SL");

  world.services.accounts->EquipTheme(4);
  const auto& scored = board.Rows()[0]->GetRowTiles();
  const auto& typed = board.Rows()[1]->GetRowTiles();
  // A typed but unscored tile takes its sprite and its colours from the new theme. A scored tile
  // takes the sprite alone, because its background colour carries the result.
  EXPECT_EQ(typed[0]->backSideTile->Sprite(), sunset.tileBack);
  EXPECT_EQ(typed[0]->backSideTile->GetColor(), sunset.palette.tileBack);
  EXPECT_EQ(typed[0]->backgroundImage->GetColor(), sunset.palette.tileFace);
  EXPECT_EQ(typed[0]->textDisplay->GetColor(), sunset.palette.text);
  EXPECT_EQ(scored[1]->frontImage->Sprite(), sunset.tileFront);
  EXPECT_EQ(scored[1]->backgroundImage->GetColor(), kGreen) << "a scored tile keeps its result colour";
  EXPECT_EQ(player.RowLetters(1), "SL***") << "the letters stay";
}

TEST_F(GridRoundScenario, HardRoundLostAfterSixRowsWaitsOneSecond) {
  auto& board = player.OpenDaily(Difficulty::Hard);
  player.WaitUntilTyping();
  const auto& tile = *board.Rows()[0]->GetRowTiles()[0];
  EXPECT_FLOAT_EQ(tile.rectTransform().Scale().x, 0.95f);
  EXPECT_FLOAT_EQ(board.brimbleAreaGroup->Spacing(), 10);
  const int balanceBefore = world.services.accounts->GetCoins();
  // Five guesses that miss PLANET, each played until the board opens again; the sixth is typed by
  // hand below because the board does not reopen after it.
  for (std::string_view word : {"PLANTS", "CANTER", "STREAM", "BRIDGE", "FOREST"}) player.PlayOpenGuess(word);

  player.Type("MOTHER");
  player.PressSubmit();
  // Six reveals and 0.5 s, then the word stays up; 1 s later the round ends.
  world.engine.RunFrames(ScenarioWorld::Frames(6 * 0.4 + 0.5));
  // The waits add up to 6 x 0.4 + 0.5 = 2.9 s. At that point the word and the losing sound are
  // out, but the result is held back for another second.
  EXPECT_EQ(player.ErrorText(), "PLANET");
  EXPECT_EQ(world.CountOf("lose_round"), 1);
  world.engine.RunFrames(ScenarioWorld::Frames(1.0) - 1);
  EXPECT_EQ(DailyStatus(), "") << "the lost round ended before its 1 s";
  world.engine.RunFrames(1);
  EXPECT_EQ(DailyStatus(), "FAILURE!");
  // A lost Hard daily still pays 35 coins.
  EXPECT_EQ(world.services.accounts->GetCoins(), balanceBefore + 35);
  EXPECT_EQ(board.CurrentGuess(), 6);

  const std::string& text = world.clipboard.Texts().at(0);
  const std::string header = "Zirurize! (Android):  X/6  Hard";
  EXPECT_EQ(text.substr(0, header.size()), header);
  // One newline stands before each of the six rows and none after the last, so six newlines mean
  // that the header and all the rows are there.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
  world.RunFor(5);
  EXPECT_EQ(player.ErrorText(), "PLANET") << "the hidden word stays shown";
}

TEST_F(GridRoundScenario, EasyFreeLetterIsPassedOverByTypingAndDeleting) {
  // The draw of 2 is the index of the free letter, so the A of CRANE is locked in the middle of
  // the first row.
  auto& board = player.OpenDaily(Difficulty::Easy, 2);
  auto& row = *board.Rows()[0];
  EXPECT_TRUE(row.IsTileLockedByIndex(2));
  EXPECT_EQ(player.RowLetters(0), "**A**");
  EXPECT_EQ(player.Key('A').GetCorrectness(), Correctness::Correct);
  // Z has not been played, so its colour stands for an unscored key. The key of A already holds
  // Correct but must not give that away by its colour yet.
  const Color unshown = KeyColor(player, 'Z');
  EXPECT_EQ(KeyColor(player, 'A'), unshown) << "the free letter's key shows only after the first reveal";
  player.WaitUntilTyping();

  struct Step {
    std::string keys;  // letters, '<' delete
    std::string row;
    int index;
  };
  // The steps build on each other, the row is not cleared between them. In CRX the X falls on
  // locked index 2 and is dropped, yet the index moves on to 3. Deleting from 3 later skips index
  // 2 and clears R at 1, which leaves C*A** with index 1. Index 5 means the row is full.
  const Step steps[] = {
      {"CRX", "CRA**", 3},   // the third press lands on the locked tile
      {"N", "CRAN*", 4},
      {"<", "CRA**", 3},
      {"<", "C*A**", 1},     // steps over the locked tile
      {"RANE", "CRANE", 5},  // typing the whole word fills every tile right
      {"Q", "CRANQ", 5},     // a full row replaces its last letter
      {"<", "CRAN*", 4},
      {"E", "CRANE", 5},
  };
  for (const Step& step : steps) {
    for (char key : step.keys) {
      if (key == '<') {
        player.PressDelete();
      } else {
        player.Type(std::string(1, key));
      }
    }
    EXPECT_EQ(player.RowLetters(0), step.row) << "after " << step.keys;
    EXPECT_EQ(board.CurrentIndex(), step.index) << "after " << step.keys;
  }
  // After the deletes and the letters typed over it, the locked tile still shows its own letter.
  EXPECT_EQ(row.GetRowTiles()[2]->textDisplay->Text(), "A");

  player.PressSubmit();
  ASSERT_TRUE(world.RunUntil([&] { return !DailyStatus().empty(); }));
  EXPECT_EQ(DailyStatus(), "SUCCESS!");
  EXPECT_EQ(KeyColor(player, 'A'), kGreen);
  EXPECT_EQ(board.CurrentGuess(), 1);
}

TEST_F(GridRoundScenario, RejectedRowsShowTheirMessageAndCostNoGuess) {
  auto& board = player.OpenDaily(Difficulty::Medium);
  player.WaitUntilTyping();
  struct Case {
    std::string letters;
    std::string message;
  };
  // CRAN lacks one letter and gets the singular message, CR lacks three and gets the plural one.
  // ZZZZZ is full, so it gets past the length check and is turned down by the word list.
  const Case cases[] = {
      {"CRAN", "MISSING A LETTER!"},
      {"CR", "MISSING SOME LETTERS!"},
      {"ZZZZZ", "WORD NOT IN THE LIST!"},
  };
  for (const Case& c : cases) {
    player.Type(c.letters);
    player.PressSubmit();
    EXPECT_EQ(player.ErrorText(), c.message) << c.letters;
    // A rejected row starts no reveal, so the board stays open and the player can correct the row
    // at once.
    EXPECT_FALSE(board.IsInputBlocked()) << c.letters;
    EXPECT_EQ(board.CurrentGuess(), 0) << c.letters;
    const std::string kept = player.RowLetters(0);
    world.RunFor(2.5);
    EXPECT_EQ(player.RowLetters(0), kept) << "the row stays as typed";
    // One delete for each typed letter empties the row again. The guess did not advance, so the
    // next case types into this same row.
    for (std::size_t i = 0; i < c.letters.size(); ++i) player.PressDelete();
    EXPECT_EQ(player.RowLetters(0), "*****");
  }
  // Z was submitted and Q never touched; the same colour on both shows that the rejected word left
  // no mark on the keyboard.
  EXPECT_EQ(KeyColor(player, 'Z'), player.Key('Q').backgroundImage->GetColor()) << "nothing was scored";

  player.PlayOpenGuess("SLATE");
  EXPECT_EQ(board.CurrentGuess(), 1) << "the first accepted row is the first guess";
  EXPECT_EQ(player.RowLetters(1), "*****");
}

TEST_F(GridRoundScenario, EveryKeyPressClicksAndPhysicalKeysTypeToo) {
  auto& board = player.OpenDaily(Difficulty::Medium);
  world.engine.Keys().Publish({KeyKind::Letter, 'c'});
  EXPECT_EQ(player.RowLetters(0), "*****") << "keys are dropped during the opening";
  player.WaitUntilTyping();
  // Taken after the opening, so the letter dropped there cannot affect the count below.
  const int before = world.CountOf("key_click");

  player.PressDelete();  // ignored by the board at the row start, but heard
  // The row goes C, CR, C and then CRANE; a lower-case letter is entered as a capital. The presses
  // counted are one delete, two letters, one backspace and four letters, which makes 8.
  world.engine.Keys().Publish({KeyKind::Letter, 'c'});
  world.engine.Keys().Publish({KeyKind::Letter, 'R'});
  world.engine.Keys().Publish({KeyKind::Backspace, 0});
  for (char letter : std::string_view("RANE")) world.engine.Keys().Publish({KeyKind::Letter, letter});
  EXPECT_EQ(player.RowLetters(0), "CRANE");
  EXPECT_EQ(world.CountOf("key_click") - before, 8);

  world.engine.Keys().Publish({KeyKind::Enter, 0});
  EXPECT_TRUE(board.IsInputBlocked()) << "Enter submits as the submit key does";
  ASSERT_TRUE(world.RunUntil([&] { return !DailyStatus().empty(); }));
  EXPECT_EQ(DailyStatus(), "SUCCESS!");
}

TEST(GridChallengeScenario, NextChallengeLoadsAFreshGridAndTheTutorialOpensOnce) {
  ScenarioWorld world;
  WritePref(world.preferences, PrefKeys::HasShowTutorial, 0);  // a fresh installation
  GridPlayer player{world};
  // Held as a pointer because the next challenge replaces the board and the variable has to move
  // on to the new one.
  auto* board = &player.OpenChallenge(Difficulty::Medium);
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::HasShowTutorial), 1) << "a first round marks the tutorial shown";
  world.RunFor(0.5);
  EXPECT_EQ(board->tutorialPopup->anim->PlayingName(), "open");
  player.WaitUntilTyping();
  // The board itself is open for input by now, so what stops the tap and the physical key is the
  // tutorial.
  EXPECT_FALSE(world.Tap(player.Key('C').gameObject())) << "the open tutorial lies over the keys";
  world.engine.Keys().Publish({KeyKind::Letter, 'C'});
  EXPECT_EQ(player.RowLetters(0), "*****") << "nor does the physical keyboard type under it";
  Button* close = board->tutorialPopup->gameObject().GetComponentInChildren<Button>();
  ASSERT_NE(close, nullptr);
  world.RunFor(2);
  EXPECT_TRUE(world.Tap(close->gameObject()));
  world.RunFor(0.5);

  player.Type("CRANE");
  player.PressSubmit();
  // Asserted and not just expected, because the result popup and its next button are needed for
  // the rest of the test.
  ASSERT_TRUE(world.RunUntil([&] { return !board->challengePopup->statusLabel->Text().empty(); }));
  EXPECT_EQ(board->challengePopup->statusLabel->Text(), "SUCCESS!");
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::TotalChallenges), 1);
  EXPECT_TRUE(world.clipboard.Texts().empty()) << "only a daily copies its result by itself";
  world.RunFor(1);
  EXPECT_TRUE(world.Tap(board->challengePopup->nextChallenge->gameObject()));

  // Taken while the old board is still live. Once its scene is gone the plain pointer must not be
  // used, whereas the handle can still be asked and then reads as false.
  const Handle<GameplayController> first = MakeHandle(*board);
  // The button has already asked for the next round, so this waits for its board and does not open
  // another one, which would test a different path.
  board = &player.WaitForBoard();
  EXPECT_FALSE(first) << "the finished board went with its scene";
  EXPECT_NE(world.engine.Find("GameScene"), nullptr);
  EXPECT_EQ(world.engine.Find("TestGameScene"), nullptr);
  EXPECT_EQ(board->CurrentGuess(), 0);
  EXPECT_EQ(player.RowLetters(0), "*****");
  EXPECT_EQ(player.Key('C').GetCorrectness(), Correctness::None) << "keys start uncoloured on a new screen";
  // In the first round the tutorial was already opening after half a second, so 2 s are ample for
  // it to show itself if it opened again.
  world.RunFor(2);
  EXPECT_FALSE(board->tutorialPopup->anim->IsPlaying());
  EXPECT_EQ(board->tutorialPopup->gameObject().GetComponent<HitGroup>()->Alpha(), 0) << "the tutorial opens once";
}

}  // namespace
}  // namespace zr::testing
