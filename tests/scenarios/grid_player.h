#pragma once

#include <string>
#include <string_view>

#include "board_grid/gameplay_controller.h"
#include "board_grid/keyboard_key.h"
#include "tests/scenarios/scenario_world.h"
#include "common/difficulty.h"

namespace zr::testing {

// Plays the keyboard grid board ("GameScene") in a ScenarioWorld through the
// on-screen keys, as a player's thumb would.
class GridPlayer {
 public:
  explicit GridPlayer(ScenarioWorld& world) : _world(world) {}

  // Prepares the round as the daily or challenge screen does and moves to
  // "GameScene"; returns once the new board has run its Init. For Easy,
  // `freeLetterDraw` is what the free-letter draw returns.
  GameplayController& OpenDaily(Difficulty difficulty, int freeLetterDraw = 1);
  GameplayController& OpenChallenge(Difficulty difficulty, int freeLetterDraw = 1);
  // Waits for a board that a transition already asked for.
  GameplayController& WaitForBoard(int freeLetterDraw = 1);
  GameplayController& Board() const;
  // Runs until the board takes input (the opening, or a row's reveal).
  void WaitUntilTyping();

  // Taps the keys of `letters`; each tap must land on its key.
  void Type(std::string_view letters);
  void PressDelete();
  void PressSubmit();
  // Types, submits and waits until the board takes input again.
  void PlayOpenGuess(std::string_view word);

  KeyboardKey& Key(char letter) const;
  KeyboardKey& SpecialKey(bool submit) const;
  // The letters of a row, '*' for a blank.
  std::string RowLetters(int row) const;
  std::string ErrorText() const;

 private:
  void Tap(const KeyboardKey& key, std::string_view what);

  ScenarioWorld& _world;
};

}  // namespace zr::testing
