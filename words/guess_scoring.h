#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "common/correctness.h"

namespace zr {

// One tile of a guess as the scoring rule sees it. The boards' tiles implement
// this; the rule never repaints, it only writes scores.
class ScoredTile {
 public:
  virtual ~ScoredTile() = default;

  virtual char Letter() const = 0;
  virtual Correctness GetCorrectness() const = 0;
  virtual void SetCorrectness(Correctness correctness) = 0;
};

// The two boards differ in one step: how a misplaced letter uses up the word's
// letters. The tile-drag board consumes a letter for every `Exists` mark; the
// keyboard grid board does not.
enum class ScoringVariant {
  Consuming,
  NonConsuming,
};

// "Offer `value` to the letter source of `letter`". The board decides which
// source that is (see LetterSourceSet for the rule both boards share).
using LetterSourceUpdate = std::function<void(char letter, Correctness value)>;

// Scores `guess` against `correctWord` in one pass from the first position to
// the last: writes every tile's score and offers each result to the letter
// sources through `updateSource`, which must be callable. Returns true exactly
// when every position matched. The boards' `CheckCorrectness` wrap this.
//
// The guess must have one tile per letter of the word and no empty entries;
// otherwise nothing is scored and the result is false.
bool ScoreGuess(std::span<const char> correctWord, std::span<ScoredTile* const> guess,
                ScoringVariant variant, const LetterSourceUpdate& updateSource);

// Withdraws surplus `Exists` marks of `letter` in positions before
// `indexToStopAt`, once a `Correct` match has used up the word's last unmatched
// copy: occurrences are counted from the start whatever their state, the first
// count - 1 keep their marks, later ones that are not `Correct` become
// `Incorrect`. Letter sources are not touched. The boards'
// `ReverseRemoveYellows` wrap this.
void WithdrawSurplusExists(std::span<const char> correctWord, std::span<ScoredTile* const> guess,
                           char letter, std::size_t indexToStopAt);

// Occurrences of `letter` in the word; the boards' `GetTotalCharCount`.
int CountLetter(std::span<const char> correctWord, char letter);

}  // namespace zr
