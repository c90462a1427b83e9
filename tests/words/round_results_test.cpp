/*
 * Pins what a finished round shows and pays: coins, the bonus, the emoji rows, the share text of
 * the two boards and the screen area captured for sharing. Coins depend on round type, difficulty,
 * guess count and outcome, and the bonus is worked out from the coins. Both share texts put a
 * header line before the rows, and the expected texts build those rows with the same row function,
 * so that function is pinned by literal squares in a test of its own.
 */
#include "words/round_results.h"

#include "common/generic_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zr {
namespace {

using C = Correctness;

// Written as code points because the squares differ in size: in UTF-8 green and yellow take four
// bytes and white takes three.
const std::string kGreen = "\U0001F7E9";
const std::string kYellow = "\U0001F7E8";
const std::string kWhite = "\u2B1C";

struct CoinCase {
  RoundType round;
  Difficulty difficulty;
  int guesses;
  bool solved;
  int coins;
};

// The whole table, with each column's edges: 1, 2, 3 and 4, then 5 and 6
// solved and not solved.
TEST(RoundResultsTest, CoinsFollowTheTableByRoundDifficultyAndGuesses) {
  // Columns are one guess, two, three or four, five or six when solved, and five or six when lost;
  // rows are Easy, Medium, Hard. A lost Easy challenge on guess six is therefore 5.
  const std::vector<std::pair<RoundType, std::vector<std::vector<int>>>> table{
      {RoundType::Daily, {{50, 40, 30, 20, 15}, {100, 75, 50, 40, 25}, {200, 100, 75, 60, 35}}},
      {RoundType::Challenge, {{20, 15, 10, 7, 5}, {40, 25, 15, 10, 7}, {50, 35, 20, 15, 10}}},
  };
  std::vector<CoinCase> cases;
  for (const auto& [round, rows] : table) {
    for (int d = 0; d < 3; ++d) {
      const auto difficulty = static_cast<Difficulty>(d);
      const auto& row = rows[static_cast<std::size_t>(d)];
      cases.push_back({round, difficulty, 1, true, row[0]});
      cases.push_back({round, difficulty, 2, true, row[1]});
      cases.push_back({round, difficulty, 3, true, row[2]});
      cases.push_back({round, difficulty, 4, true, row[2]});
      cases.push_back({round, difficulty, 5, true, row[3]});
      cases.push_back({round, difficulty, 6, true, row[3]});
      cases.push_back({round, difficulty, 6, false, row[4]});
    }
  }
  for (const CoinCase& c : cases) {
    EXPECT_EQ(GetCoinsEarned(c.round, c.difficulty, c.guesses, c.solved), c.coins)
        << (c.round == RoundType::Daily ? "Daily " : "Challenge ") << DifficultyName(c.difficulty) << ", "
        << c.guesses << " guesses, " << (c.solved ? "solved" : "not solved");
  }
}

TEST(RoundResultsTest, OnlyLateRoundsPayLessWhenLost) {
  // The count decides before the outcome: a loss within four guesses (not
  // reachable in play, but the rule is ordered so) pays as a win.
  EXPECT_EQ(GetCoinsEarned(RoundType::Daily, Difficulty::Medium, 2, false), 75);
  EXPECT_EQ(GetCoinsEarned(RoundType::Daily, Difficulty::Medium, 5, false), 25);
  // A difficulty outside the table pays nothing, even for a word solved on the first guess.
  EXPECT_EQ(GetCoinsEarned(RoundType::Daily, static_cast<Difficulty>(3), 1, true), 0);
  EXPECT_EQ(GetCoinsEarned(RoundType::Challenge, static_cast<Difficulty>(-1), 6, false), 0);
}

TEST(RoundResultsTest, BonusIsHalfRoundedUp) {
  // Odd amounts show the rounding: half of 75 is 37.5, paid as 38, where integer division would
  // give 37.
  const std::vector<std::pair<int, int>> cases{{200, 100}, {75, 38}, {35, 18}, {7, 4}, {5, 3}, {1, 1}, {0, 0}};
  for (const auto& [earned, bonus] : cases) EXPECT_EQ(BonusCoins(earned), bonus) << "for " << earned;
  // The two rounds of the examples: a Hard daily in one, a lost Easy challenge.
  EXPECT_EQ(BonusCoins(GetCoinsEarned(RoundType::Daily, Difficulty::Hard, 1, true)), 100);
  EXPECT_EQ(BonusCoins(GetCoinsEarned(RoundType::Challenge, Difficulty::Easy, 6, false)), 3);
}

TEST(RoundResultsTest, RowStringsSeparateTilesWithSingleSpaces) {
  // The space belongs to the gap between two tiles, not to the squares, so two tiles give one
  // space whatever their marks are.
  const std::vector<std::pair<std::vector<C>, std::string>> cases{
      {{C::Correct, C::Exists, C::Incorrect, C::Correct, C::Incorrect},
       kGreen + " " + kYellow + " " + kWhite + " " + kGreen + " " + kWhite},
      {{C::Correct}, kGreen},
      {{}, ""},
      // An unscored tile adds nothing but still keeps its space.
      {{C::None, C::Exists}, " " + kYellow},
      {{C::Exists, C::None}, kYellow + " "},
  };
  for (const auto& [row, expected] : cases) EXPECT_EQ(GenericUtility::GetRowEmojiString(row), expected);
}

// Counts code points, so a square is one character whatever its byte length.
std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  // A UTF-8 continuation byte has 10 as its top two bits, so counting the bytes that do not match
  // counts each character once, at its lead byte.
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

TEST(RoundResultsTest, FiveScoredTilesMakeNineCharactersWithoutTrailingSpace) {
  const std::string row = GenericUtility::GetRowEmojiString({C::Incorrect, C::Incorrect, C::Exists, C::Correct, C::Correct});
  // Five squares and four gaps make nine, although the text is 22 bytes long in UTF-8.
  EXPECT_EQ(CodePoints(row), 9u);
  EXPECT_NE(row.back(), ' ');
}

TEST(RoundResultsTest, DragBoardTextHasDayDifficultyCountAndOneLinePerGuess) {
  const std::vector<std::vector<C>> rows{
      {C::Incorrect, C::Exists, C::Incorrect, C::Incorrect, C::Incorrect},
      {C::Correct, C::Incorrect, C::Exists, C::Incorrect, C::Incorrect},
      {C::Correct, C::Correct, C::Correct, C::Correct, C::Correct},
  };
  const std::string text = DragBoardResultsString(700, Difficulty::Medium, 3, true, rows);
  EXPECT_EQ(text, "Zirurize! 700: Medium 3/6\n" + GenericUtility::GetRowEmojiString(rows[0]) + "\n" + GenericUtility::GetRowEmojiString(rows[1]) + "\n" +
                      GenericUtility::GetRowEmojiString(rows[2]));
  EXPECT_NE(text.back(), '\n');
}

TEST(RoundResultsTest, HeadersShowXForALostRound) {
  const std::vector<std::vector<C>> six(6, std::vector<C>(6, C::Incorrect));
  // The count passed is still 6; the false flag is what turns it into X.
  const std::string drag = DragBoardResultsString(12, Difficulty::Hard, 6, false, six);
  EXPECT_EQ(drag.substr(0, drag.find('\n')), "Zirurize! 12: Hard X/6");
  const std::string grid = GridBoardResultsString(Difficulty::Easy, 6, 6, false, six);
  EXPECT_EQ(grid.substr(0, grid.find('\n')), "Zirurize! (Android):  X/6  Easy");
  EXPECT_EQ(std::count(drag.begin(), drag.end(), '\n'), 6);
}

TEST(RoundResultsTest, GridBoardTextKeepsItsDoubleSpaces) {
  const std::vector<std::vector<C>> rows{
      {C::Exists, C::Incorrect, C::Incorrect, C::Incorrect, C::Incorrect},
      {C::Incorrect, C::Correct, C::Incorrect, C::Exists, C::Incorrect},
      {C::Correct, C::Correct, C::Incorrect, C::Correct, C::Incorrect},
      {C::Correct, C::Correct, C::Correct, C::Correct, C::Correct},
  };
  // This header has no day number, and both double spaces, after the colon and before the
  // difficulty, are part of the text.
  std::string expected = "Zirurize! (Android):  4/6  Medium";
  for (const auto& row : rows) expected += "\n" + GenericUtility::GetRowEmojiString(row);
  EXPECT_EQ(GridBoardResultsString(Difficulty::Medium, 4, 6, true, rows), expected);
}

TEST(RoundResultsTest, CaptureIsCentredOnTheScreen) {
  struct Case {
    int width, height;
    PixelRect rect;
  };
  const std::vector<Case> cases{
      {1080, 1725, {0, 0, 1080, 1725}},
      {1080, 1920, {0, 98, 1080, 1725}},    // 97.5 rounds up
      {1440, 2560, {180, 418, 1080, 1725}},  // 417.5 rounds up
      {1081, 1726, {1, 1, 1080, 1725}},      // 0.5 rounds up
      // Smaller screens: the rectangle reaches past the edges.
      {720, 1280, {-180, -223, 1080, 1725}},  // -222.5 rounds away from zero
  };
  // Each offset is half the difference between the screen and 1080 by 1725: for a height of 1920,
  // 195 / 2 = 97.5 gives 98. Integer division would give 97 there and -222 for a height of 1280.
  for (const Case& c : cases) {
    const PixelRect rect = ShareCaptureRect(c.width, c.height);
    EXPECT_EQ(rect.x, c.rect.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.y, c.rect.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.width, c.rect.width);
    EXPECT_EQ(rect.height, c.rect.height);
  }
}

}  // namespace
}  // namespace zr
