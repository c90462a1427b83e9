#pragma once

#include <string>
#include <vector>

#include "common/correctness.h"
#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// The pure rules of a finished round, shared by both boards: what it pays, the
// bonus a rewarded advert adds, the shareable result text and the screenshot
// rectangle. Nothing here reaches a service.

// Coins for a finished round. `guessesUsed` is the board's guess count at the
// end of the round (1 ... 6). A difficulty outside the three earns 0.
int GetCoinsEarned(RoundType roundType, Difficulty difficulty, int guessesUsed, bool solved);

// Half of `coinsEarned`, rounded up to a whole coin (75 -> 38, 5 -> 3).
int BonusCoins(int coinsEarned);

// "Easy", "Medium" or "Hard" ("" outside the three).
std::string DifficultyName(Difficulty difficulty);

// The tile-drag board's result text: "Zirurize! {day}: {difficulty} {n}/6",
// then a line feed and a row string per guess (no line feed at the end).
// `rows` holds every guess in order, the final one last. `n` is `guessesUsed`
// when solved, "X" otherwise.
std::string DragBoardResultsString(int dayNumber, Difficulty difficulty, int guessesUsed, bool solved,
                                   const std::vector<std::vector<Correctness>>& rows);

// The keyboard grid board's result text: "Zirurize! (Android):  {n}/{max}  {difficulty}"
// (two spaces before the count and before the difficulty), then the guess
// lines as above.
std::string GridBoardResultsString(Difficulty difficulty, int guessesUsed, int maxGuesses, bool solved,
                                   const std::vector<std::vector<Correctness>>& rows);

}  // namespace zr
