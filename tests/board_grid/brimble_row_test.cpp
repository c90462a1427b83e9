/*
 * Follows a row of the grid board from set-up through typing and scoring to the reveal. MakeRow
 * builds a row for an answer and collects the scores it offers to the keyboard, Type fills its
 * tiles, and Painted reads the colour a tile shows. Scoring and painting are separate steps:
 * CheckCorrectness stores and offers the results, while RevealTiles and ChangeColorVision put them
 * on the tiles. The timed tests move a virtual clock, so they can look at the state between two
 * steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board_grid/brimble_row.h"
#include "tests/board_grid/grid_test_world.h"

namespace zr::testing {
namespace {

// The colours are written out here and not read from the game's palette, so a change to the
// palette makes these tests fail.
constexpr Color kGreen{36, 255, 65, 255};
constexpr Color kYellow{242, 231, 80, 255};
constexpr Color kGrey{150, 150, 150, 255};
constexpr Color kOrange{245, 121, 58, 255};
constexpr Color kBlue{133, 192, 249, 255};

std::vector<char> Letters(const std::string& word) { return {word.begin(), word.end()}; }

class BrimbleRowTest : public ::testing::Test {
 protected:
  // The keyboard callback is set before Setup, so no offer can go by unrecorded. Rows made in one
  // test share `offered`; check its size before a second row is scored.
  BrimbleRow& MakeRow(const std::string& word) {
    BrimbleRow& row = Instantiate(BrimbleRowTemplate(world.preferences), world.screen);
    row.setKeyboardKey = [this](char letter, Correctness value) { offered.emplace_back(letter, value); };
    row.Setup(Letters(word));
    return row;
  }

  // Uses `at`, so an index beyond the row throws instead of reading past the list.
  BrimbleTile& Tile(BrimbleRow& row, std::size_t index) { return *row.GetRowTiles().at(index); }

  void Type(BrimbleRow& row, const std::string& letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) row.SetLetterOfTile(i, letters[i]);
  }

  Color Painted(BrimbleTile& tile) { return tile.backgroundImage->GetColor(); }

  GridTestWorld world;
  std::vector<std::pair<char, Correctness>> offered;
};

TEST_F(BrimbleRowTest, WordLengthSetsTileScaleAndSpacing) {
  struct Case {
    std::string word;
    float scale;
    float spacing;
  };
  for (const Case& c : {Case{"CRANE", 1.0f, 20}, Case{"PLANET", 0.95f, 10}}) {
    BrimbleRow& row = MakeRow(c.word);
    // Lays the tiles out now, so that their positions can be read without running a frame.
    row.horizontalLayout->Rebuild();
    ASSERT_EQ(row.GetRowTiles().size(), c.word.size()) << c.word;
    for (const auto& tile : row.GetRowTiles()) {
      EXPECT_FLOAT_EQ(tile->rectTransform().Scale().x, c.scale) << c.word;
      EXPECT_EQ(tile->GetCurrentChar(), BrimbleTile::Blank) << c.word;
      EXPECT_FALSE(tile->IsLocked()) << c.word;
    }
    // Neighbours sit one tile width plus the spacing apart.
    const float pitch = Tile(row, 1).rectTransform().Position().x - Tile(row, 0).rectTransform().Position().x;
    // CRANE gives 150 + 20 = 170 and PLANET 150 + 10 = 160. The 0.95 scale of the longer word is
    // not part of the distance: the layout counts the unscaled width.
    EXPECT_FLOAT_EQ(pitch, 150 + c.spacing) << c.word;
  }
}

TEST_F(BrimbleRowTest, EnteredWordShowsBlanksAsStars) {
  BrimbleRow& row = MakeRow("CRANE");
  EXPECT_EQ(row.GetCurrentEnteredWord(), "*****");
  row.SetLetterOfTile(0, 'T');
  row.SetLetterOfTile(4, 'E');
  EXPECT_EQ(row.GetCurrentEnteredWord(), "T***E");
  row.ClearTile(4);
  EXPECT_EQ(row.GetCurrentEnteredWord(), "T****");
  EXPECT_EQ(Tile(row, 4).textDisplay->Text(), "");
}

TEST_F(BrimbleRowTest, LockedFreeLetterIsCorrectPaintedAndOfferedToTheKeyboard) {
  BrimbleRow& row = MakeRow("CRANE");
  row.SetLetterOfTile(2, 'A');
  // Locking comes after the letter is set. It scores the tile as Correct, paints it without
  // waiting for a reveal and offers the letter to the keyboard.
  row.LockTileByIndex(2);

  EXPECT_TRUE(row.IsTileLockedByIndex(2));
  EXPECT_FALSE(row.IsTileLockedByIndex(1));
  EXPECT_EQ(Tile(row, 2).GetCorrectness(), Correctness::Correct);
  EXPECT_EQ(Painted(Tile(row, 2)), kGreen) << "the free letter is painted at once";
  EXPECT_EQ(offered, (std::vector<std::pair<char, Correctness>>{{'A', Correctness::Correct}}));

  row.SetLetterOfTile(2, 'X');
  EXPECT_EQ(Tile(row, 2).GetCurrentChar(), 'A') << "typing onto a locked tile leaves it unchanged";
  EXPECT_EQ(Tile(row, 2).textDisplay->Text(), "A");
}

TEST_F(BrimbleRowTest, ScoringUsesTheNonConsumingRuleAndPaintsNothing) {
  // LEVEL / EERIE is where the two rules differ: here the last E stays Exists.
  BrimbleRow& row = MakeRow("LEVEL");
  // LEVEL holds two Es and EERIE three. A rule that uses letters up would spend them on the second
  // and first tiles and call the last E Incorrect. This rule asks only whether the letter occurs
  // in the answer, so the last E is Exists.
  Type(row, "EERIE");
  const Color before = Painted(Tile(row, 0));

  EXPECT_FALSE(row.CheckCorrectness());
  EXPECT_EQ(row.GetRowCorrectness(),
            (std::vector<Correctness>{Correctness::Exists, Correctness::Correct, Correctness::Incorrect,
                                      Correctness::Incorrect, Correctness::Exists}));
  for (const auto& tile : row.GetRowTiles()) EXPECT_EQ(tile->backgroundImage->GetColor(), before);
  // Every position's result goes to the keyboard, in order.
  ASSERT_EQ(offered.size(), 5u);
  // Offers arrive in tile order, so the index in `offered` is the tile's index.
  EXPECT_EQ(offered[2], std::make_pair('R', Correctness::Incorrect));
  EXPECT_EQ(offered[4], std::make_pair('E', Correctness::Exists));

  BrimbleRow& solved = MakeRow("LEVEL");
  Type(solved, "LEVEL");
  EXPECT_TRUE(solved.CheckCorrectness());
  EXPECT_EQ(solved.GetTotalCharCount('L'), 2);
}

TEST_F(BrimbleRowTest, RevealTurnsOneTileEveryStepAndEachEndsPainted) {
  BrimbleRow& row = MakeRow("CRANE");
  row.FlipTilesOver();
  // Lets the turn to the front finish first, so that the reveal is the only animation the loop
  // below measures.
  world.engine.RunFor(0.5);
  Type(row, "CARTS");
  // C is in its place, A and R are in CRANE at other places, and T and S are not in it.
  row.CheckCorrectness();  // C E E I I
  const Color unscored = Painted(Tile(row, 0));

  row.RevealTiles();
  const std::vector<Color> expected{kGreen, kYellow, kYellow, kGrey, kGrey};
  // Each pass covers one 0.4 s step. Tile 2, for example, must be unpainted when 0.4 s have gone
  // by and painted at 1.2 s. The last tile has no neighbour to look ahead to, hence the bound.
  for (std::size_t step = 0; step < expected.size(); ++step) {
    // Just before this tile's turn ends: it is not painted yet...
    if (step + 1 < expected.size()) {
      EXPECT_EQ(Painted(Tile(row, step + 1)), unscored) << "tile " << step + 1 << " painted early";
    }
    world.engine.RunFor(0.4);
    // ...and within the step it has turned and shows its score.
    EXPECT_EQ(Painted(Tile(row, step)), expected[step]) << "tile " << step;
    EXPECT_FALSE(Tile(row, step).animator->IsPlaying()) << "tile " << step;
  }
}

TEST_F(BrimbleRowTest, ColourVisionRepaintsScoredTilesOnly) {
  BrimbleRow& row = MakeRow("CRANE");
  Type(row, "CARTS");
  row.CheckCorrectness();
  BrimbleRow& untouched = MakeRow("CRANE");
  const Color blank = Painted(Tile(untouched, 0));

  world.SetColorVision(true);
  // Changing the preference repaints nothing by itself; a row has to be told.
  row.ChangeColorVision();
  untouched.ChangeColorVision();
  EXPECT_EQ(Painted(Tile(row, 0)), kOrange);
  EXPECT_EQ(Painted(Tile(row, 1)), kBlue);
  // Grey is the same in both palettes.
  EXPECT_EQ(Painted(Tile(row, 3)), kGrey);
  EXPECT_EQ(Painted(Tile(untouched, 0)), blank) << "an unscored tile keeps its colour";

  // Switching back must restore the first colours from the stored scores, without scoring again.
  world.SetColorVision(false);
  row.ChangeColorVision();
  EXPECT_EQ(Painted(Tile(row, 0)), kGreen);
  EXPECT_EQ(Painted(Tile(row, 1)), kYellow);
}

TEST_F(BrimbleRowTest, FlipShowsTheFrontAndTypingShakesIt) {
  BrimbleRow& row = MakeRow("CRANE");
  BrimbleTile& tile = Tile(row, 0);
  GameObject& front = tile.frontImage->gameObject();
  EXPECT_FALSE(front.IsActive()) << "a row waits face down";
  row.FlipTilesOver();
  world.engine.RunFor(0.4);
  EXPECT_TRUE(front.IsActive());
  EXPECT_FALSE(tile.backSideTile->gameObject().IsActive());

  tile.SetChar('Q');
  // No frame has run since SetChar, so the shake must start within the call.
  EXPECT_EQ(tile.animator->PlayingName(), "shake");
  world.engine.RunFor(0.4);
  EXPECT_FLOAT_EQ(front.rectTransform().Scale().x, 1.0f) << "the shake settles back";
  tile.ClearChar();
  EXPECT_EQ(tile.animator->PlayingName(), "clear");
}

}  // namespace
}  // namespace zr::testing
