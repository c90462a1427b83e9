#pragma once

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/preferences.h"
#include "common/correctness.h"

namespace zr {

class KeyboardController;

// One key of the on-screen keyboard: a letter, delete or submit. A letter
// key is also a letter source of the board: it remembers the best score of
// its letter this round and shows it when the keyboard repaints.
class KeyboardKey : public Component {
 public:
  static constexpr const char* ClickSound = "key_click";

  explicit KeyboardKey(Preferences& preferences) : _preferences(preferences) {}

  // Layout references.
  char keyLetter = 0;
  bool isDelete = false;
  bool isSubmit = false;
  Handle<Image> backgroundImage;
  Handle<TextLabel> letterText;
  Handle<Button> button;
  Handle<KeyboardController> keyboard;

  // Connects the button to OnKeyStroke; a letter key shows its letter.
  void Start() override;

  // Plays "key_click", then hands the stroke to the keyboard's board.
  void OnKeyStroke();

  // Stores `correctness` unless the key already holds Correct.
  void SetKeyToCorrectness(Correctness correctness);
  Correctness GetCorrectness() const { return _currentCorrectness; }
  char GetKeyChar() const { return keyLetter; }

  // Repaints by the stored score; an unscored key keeps its colour.
  void UpdateKeyColorAfter();
  void SetCorrect();
  void SetExistsInWord();
  void SetIncorrect();
  // Paints the score the key shows again (after a palette change).
  void RepaintShown();

 private:
  void Paint(Correctness correctness);

  Preferences& _preferences;
  Correctness _currentCorrectness = Correctness::None;
  Correctness _shownCorrectness = Correctness::None;
};

}  // namespace zr
