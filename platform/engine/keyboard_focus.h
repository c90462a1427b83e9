#pragma once

#include <map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/key_input.h"

namespace zr {

class Button;
class Engine;
class GameObject;
class ScrollView;

// Menus without a pointer. Takes the keys first (KeyInput's first refusal):
// - Tab / Shift+Tab moves the focus to the next / previous button a tap
//   could reach (active, pressable, not under a popup or cover), in draw
//   order, round at the ends; a focused button inside a scroll view is
//   scrolled into sight. A ring (FocusRing) shows round the focused button.
// - Enter and Space press the focused button as a tap would. Without one,
//   they pass on to the screens (Enter submits a guess on the boards).
// - A letter or Backspace clears the focus and passes on: typing on a board
//   takes the keyboard back, so the next Enter submits again.
// - Up / Down scroll by a wheel notch, Page Up / Page Down by a view, Home /
//   End to either end: the scroll view holding the focused button, else the
//   top-most one a tap could reach.
// - Escape presses the top-most back button (BackButton) a tap could reach,
//   the focused one or not; without one it passes on.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(Engine& engine);

  // nullptr when no button has the focus or it has gone.
  Button* Focused() const { return _focused.Get(); }
  // The focused button while a tap could reach it (not hidden, not under a
  // popup, in a list only while it shows whole); nullptr otherwise. The ring
  // shows round this one, and Enter or Space presses only this one.
  Button* ReachableFocus() const;
  // Focuses `button` (nullptr: none) and shows the ring round it.
  void SetFocused(Button* button);
  // True when the key was taken here.
  bool TakeKey(const KeyPress& press);
  // The buttons Tab visits, in order.
  std::vector<Button*> Focusable() const;

 private:
  void Move(int step);
  bool PressFocused();
  bool PressBack();
  bool Scroll(KeyKind kind);
  ScrollView* ScrollTarget() const;
  // Whether each list asked about shows, kept for one walk of the buttons.
  using ListsShown = std::map<const ScrollView*, bool>;
  bool Reachable(const Button& button, ListsShown* lists = nullptr) const;
  void EnsureRing();

  Engine& _engine;
  Handle<Button> _focused;
  Handle<GameObject> _ring;
};

}  // namespace zr
