#pragma once

namespace zr {

// The score of one letter of a guess. Tiles, letter spawners and keyboard keys
// each hold one. The numeric values are part of the game's data model.
enum class Correctness {
  None = 0,       // not scored yet
  Correct = 1,    // right letter, right place
  Exists = 2,     // the letter occurs elsewhere in the word
  Incorrect = 3,  // no further occurrence to show
};

}  // namespace zr
