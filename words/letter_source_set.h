#pragma once

#include <cassert>
#include <ranges>
#include <vector>

#include "common/correctness.h"

namespace zr {

// An object bound to one letter that remembers the best result of that letter
// in the round: a spawner of the tile-drag board, a key of the on-screen
// keyboard. `HoldCorrectness` stores unconditionally; the round's rule lives in
// RaiseLetterSource.
class LetterSource {
 public:
  virtual ~LetterSource() = default;

  virtual char SourceLetter() const = 0;
  virtual Correctness HeldCorrectness() const = 0;
  virtual void HoldCorrectness(Correctness correctness) = 0;
};

// Stores `offered` in the source unless it already holds `Correct`: a source
// that reached `Correct` keeps it for the rest of the round.
void RaiseLetterSource(LetterSource& source, Correctness offered);

// A board's letter sources in board order. Where several carry the same
// letter, only the first one counts. The set does not own its sources; it
// must not outlive them (a board keeps it for as long as its screen lives).
class LetterSourceSet {
 public:
  LetterSourceSet() = default;

  // Any range of pointers to sources, in board order, without empty entries.
  template <std::ranges::input_range Sources>
  explicit LetterSourceSet(const Sources& sources) {
    for (auto* source : sources) {
      assert(source != nullptr && "A letter source set is built from existing sources only.");
      if (source != nullptr) _sources.push_back(source);
    }
  }

  // The first source of `letter`, or nullptr when the board has none.
  LetterSource* FirstOf(char letter) const;

  // Raises the first source of `letter`; does nothing when there is none.
  void Update(char letter, Correctness offered) const;

 private:
  std::vector<LetterSource*> _sources;
};

}  // namespace zr
