/*
 * Works out the pay and the shareable text of a finished round from the arguments alone. Pay is a
 * table look-up: the round type picks the table, the difficulty the row and the guess count the
 * column. The two texts share the helpers for the count and the guess lines and differ in their
 * headings.
 */
#include "words/round_results.h"

#include "common/generic_utility.h"

#include <array>
#include <cmath>

namespace zr {

namespace {

// Coins by guesses used: 1, 2, 3 or 4, 5 or more solved, 5 or more not solved.
using CoinRow = std::array<int, 5>;

// Rows are indexed by the numeric value of `Difficulty`, so reordering that enumeration would
// change what a round pays.
constexpr std::array<CoinRow, 3> kDailyCoins{{
    {50, 40, 30, 20, 15},
    {100, 75, 50, 40, 25},
    {200, 100, 75, 60, 35},
}};

constexpr std::array<CoinRow, 3> kChallengeCoins{{
    {20, 15, 10, 7, 5},
    {40, 25, 15, 10, 7},
    {50, 35, 20, 15, 10},
}};

std::size_t CoinColumn(int guessesUsed, bool solved) {
  // The order of the tests matters: a round won or lost within four guesses
  // pays by its count alone.
  if (guessesUsed < 2) return 0;
  if (guessesUsed == 2) return 1;
  if (guessesUsed < 5) return 2;
  return solved ? 3 : 4;
}

std::string GuessLines(const std::vector<std::vector<Correctness>>& rows) {
  std::string lines;
  // The line feed goes before each row, so the heading needs none of its own and an empty `rows`
  // adds nothing.
  for (const auto& row : rows) lines += "\n" + GenericUtility::GetRowEmojiString(row);
  return lines;
}

std::string GuessCount(int guessesUsed, bool solved) { return solved ? std::to_string(guessesUsed) : "X"; }

}  // namespace

int GetCoinsEarned(RoundType roundType, Difficulty difficulty, int guessesUsed, bool solved) {
  const auto row = static_cast<std::size_t>(difficulty);
  // A negative value becomes a huge index in the cast, so this one test covers both ends. It
  // serves both tables because they have the same three rows.
  if (row >= kDailyCoins.size()) return 0;
  const auto& table = roundType == RoundType::Daily ? kDailyCoins : kChallengeCoins;
  // In daily row 1, a round solved in 3 guesses takes column 2 and pays 50; one not solved after 6
  // takes column 4 and pays 25.
  return table[row][CoinColumn(guessesUsed, solved)];
}

int BonusCoins(int coinsEarned) { return (coinsEarned + 1) / 2; }

std::string DifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy: return "Easy";
    case Difficulty::Medium: return "Medium";
    case Difficulty::Hard: return "Hard";
  }
  return "";
}

std::string DragBoardResultsString(int dayNumber, Difficulty difficulty, int guessesUsed, bool solved,
                                   const std::vector<std::vector<Correctness>>& rows) {
  return "Zirurize! " + std::to_string(dayNumber) + ": " + DifficultyName(difficulty) + " " +
         GuessCount(guessesUsed, solved) + "/6" + GuessLines(rows);
}

std::string GridBoardResultsString(Difficulty difficulty, int guessesUsed, int maxGuesses, bool solved,
                                   const std::vector<std::vector<Correctness>>& rows) {
  return "Zirurize! (Android):  " + GuessCount(guessesUsed, solved) + "/" + std::to_string(maxGuesses) + "  " +
         DifficultyName(difficulty) + GuessLines(rows);
}

}  // namespace zr
