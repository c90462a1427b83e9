#pragma once

#include <string>
#include <vector>

#include "platform/screen_capture.h"
#include "words/correctness.h"
#include "words/difficulty.h"
#include "words/round_type.h"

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

// One square per scored tile, in order, with one space after each tile but the
// last; a None tile adds no square but still takes its space.
std::string RowEmojiString(const std::vector<Correctness>& row);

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

// The shared screenshot: 1080 x 1725 pixels centred on a screen of the given
// size (x from the left edge, y from the bottom edge). On a smaller screen the
// rectangle reaches past the edges; the capture shows black there.
inline constexpr int kShareCaptureWidth = 1080;
inline constexpr int kShareCaptureHeight = 1725;
PixelRect ShareCaptureRect(int screenWidth, int screenHeight);

}  // namespace zr
