#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/key_input.h"
#include "platform/engine/object_template.h"
#include "platform/preferences.h"
#include "common/correctness.h"

namespace zr {

class KeyboardKey;

// What the keyboard types into: the grid board's play controller.
class KeyboardTarget {
 public:
  virtual ~KeyboardTarget() = default;
  virtual void SetCurrentLetter(char character) = 0;
  virtual void DeleteCurrentLetter() = 0;
  virtual void SubmitCurrentRow() = 0;
};

// The on-screen keyboard: its keys, the board it types into, and the
// physical keyboard, which types exactly as the on-screen keys do.
class KeyboardController : public Component {
 public:
  // Layout references.
  std::vector<Handle<KeyboardKey>> keys;

  // The board keys type into; keys do nothing until one is set. The target
  // must be a component (its object's life bounds the reference).
  template <class T>
  void SetTarget(T& target) {
    _target = Handle<KeyboardTarget>(target.gameObject().Id(), &target);
  }
  KeyboardTarget* Target() const { return _target.Get(); }

  // Listens to the physical keyboard for as long as the keyboard lives.
  void Start() override;
  void OnDestroy() override;

  // One physical key press: a letter presses the key of that letter,
  // Backspace the delete key, Enter the submit key, each with its click.
  // A press acts only where a tap on that key would: it is dropped when no
  // key matches, or while something lies over the key (the input blocker
  // during a reveal, the tutorial, a finished popup).
  void PressKey(const KeyPress& press);

  // The letter source update: the first key of `currentChar` stores
  // `correctness` unless it holds Correct already. Nothing is repainted.
  void UpdateKeyColors(char currentChar, Correctness correctness);
  // Every key repaints by its stored score.
  void UpdateAllKeysSimultaneously();
  // Repaints what each key already shows in the current palette; a score
  // not yet shown stays hidden.
  void RepaintShownKeys();

  KeyboardKey* FindLetterKey(char letter) const;

 private:
  KeyboardKey* FindKeyFor(const KeyPress& press) const;

  Handle<KeyboardTarget> _target;
  KeySubscription _physicalKeys;
};

// The full keyboard, 1060 x 510: A-Z in three QWERTY rows, the submit key
// ("ENTER") at the left of the last row and the delete key ("DEL") at its
// right. Each key is about 96 x 160 canvas units, a thumb's width on a phone.
Template<KeyboardController> KeyboardTemplate(Preferences& preferences);

}  // namespace zr
