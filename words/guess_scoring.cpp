/*
 * Scores a guess from left to right while a working copy of the word's letters shrinks. A later
 * in-place match can claim a letter that an earlier misplaced tile was already marked for, so a
 * match that leaves no copy of its letter goes back over the earlier tiles. Marks go straight to
 * the tiles; letter sources hear of results through the callback, but not of marks taken back.
 */
#include "words/guess_scoring.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace zr {
namespace {

// A working copy of the word's letters; removing takes the first occurrence only.
class UnmatchedLetters {
 public:
  explicit UnmatchedLetters(std::span<const char> word) : _letters(word.begin(), word.end()) {}

  bool Holds(char c) const { return std::ranges::find(_letters, c) != _letters.end(); }

  // Returns whether a copy was there to remove.
  bool Remove(char c) {
    auto it = std::ranges::find(_letters, c);
    if (it == _letters.end()) return false;
    _letters.erase(it);
    return true;
  }

 private:
  std::vector<char> _letters;
};

// The equal sizes let the scoring loop index both spans with one counter, and the null test lets
// it dereference each tile.
bool IsScorable(std::span<const char> correctWord, std::span<ScoredTile* const> guess) {
  return guess.size() == correctWord.size() &&
         std::ranges::none_of(guess, [](const ScoredTile* tile) { return tile == nullptr; });
}

void ScoreMatch(std::span<const char> correctWord, std::span<ScoredTile* const> guess,
                std::size_t index, UnmatchedLetters& unmatched,
                const LetterSourceUpdate& updateSource) {
  const char c = guess[index]->Letter();
  guess[index]->SetCorrectness(Correctness::Correct);
  updateSource(c, Correctness::Correct);
  // Removes nothing when an earlier misplaced tile took the last copy. The test below still runs
  // then, and that is the case where the earlier mark has to go.
  unmatched.Remove(c);
  if (!unmatched.Holds(c)) WithdrawSurplusExists(correctWord, guess, c, index);
}

// Tile-drag board: every `Exists` uses up one copy, so a surplus copy is
// `Incorrect` and leaves the letter source alone (it already shows `Exists`).
void ScoreMisplacedConsuming(std::span<const char> correctWord, ScoredTile& tile,
                             UnmatchedLetters& unmatched, const LetterSourceUpdate& updateSource) {
  const char c = tile.Letter();
  if (CountLetter(correctWord, c) == 0) {
    tile.SetCorrectness(Correctness::Incorrect);
    updateSource(c, Correctness::Incorrect);
  } else if (unmatched.Remove(c)) {
    // With WORLD, the first L out of place takes the only copy and shows `Exists`; a second one
    // falls through to the last branch.
    tile.SetCorrectness(Correctness::Exists);
    updateSource(c, Correctness::Exists);
  } else {
    tile.SetCorrectness(Correctness::Incorrect);
  }
}

// Grid board: only in-place matches use up copies.
void ScoreMisplacedNonConsuming(ScoredTile& tile, const UnmatchedLetters& unmatched,
                                const LetterSourceUpdate& updateSource) {
  const char c = tile.Letter();
  // With WORLD, two misplaced L tiles both show `Exists`, as neither removes the copy. Once an L
  // has matched in place, a later L gets `Incorrect`.
  const Correctness value = unmatched.Holds(c) ? Correctness::Exists : Correctness::Incorrect;
  tile.SetCorrectness(value);
  updateSource(c, value);
}

}  // namespace

bool ScoreGuess(std::span<const char> correctWord, std::span<ScoredTile* const> guess,
                ScoringVariant variant, const LetterSourceUpdate& updateSource) {
  assert(IsScorable(correctWord, guess) &&
         "A guess is scored only with one tile per letter of the word.");
  // Repeats the check for builds without asserts, before the first write, so a refused guess
  // leaves tiles and sources untouched.
  if (!IsScorable(correctWord, guess)) return false;

  UnmatchedLetters unmatched(correctWord);
  bool solved = true;
  for (std::size_t i = 0; i < guess.size(); ++i) {
    if (guess[i]->Letter() == correctWord[i]) {
      ScoreMatch(correctWord, guess, i, unmatched, updateSource);
      continue;
    }
    solved = false;
    if (variant == ScoringVariant::Consuming) {
      ScoreMisplacedConsuming(correctWord, *guess[i], unmatched, updateSource);
    } else {
      ScoreMisplacedNonConsuming(*guess[i], unmatched, updateSource);
    }
  }
  return solved;
}

void WithdrawSurplusExists(std::span<const char> correctWord, std::span<ScoredTile* const> guess,
                           char letter, std::size_t indexToStopAt) {
  const int count = CountLetter(correctWord, letter);
  int seen = 0;
  for (std::size_t p = 0; p < std::min(indexToStopAt, guess.size()); ++p) {
    ScoredTile& tile = *guess[p];
    if (tile.Letter() != letter) continue;
    ++seen;
    // `Correct` tiles count towards `seen` but keep their mark. With WORLD and an L at 0 and 3,
    // the match at 3 finds count 1; the L at 0 brings `seen` to 1 and turns `Incorrect`.
    if (seen >= count && tile.GetCorrectness() != Correctness::Correct) {
      tile.SetCorrectness(Correctness::Incorrect);
    }
  }
}

int CountLetter(std::span<const char> correctWord, char letter) {
  return static_cast<int>(std::ranges::count(correctWord, letter));
}

}  // namespace zr
