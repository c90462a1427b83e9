#pragma once

#include <SDL.h>

#include <optional>

#include "platform/engine/key_input.h"
#include "platform/engine/pointer_handlers.h"
#include "platform/engine/vec2.h"
#include "platform/sdl/canvas_view.h"

namespace zr {

class EventSystem;
class KeyInput;

// The window's geometry an input event is read against.
struct InputGeometry {
  int windowWidth = 540;  // window points
  int windowHeight = 960;
  CanvasView view;  // the canvas over the drawable
};

// Turns SDL input events into the engine's: the left mouse button and the
// first finger on a touch screen become one pointer (press, move, release;
// SDL's mouse events made up from touches are ignored so a touch counts
// once), the wheel scrolls, and the keyboard types. While an input field is
// selected, typed text (UTF-8, as the keyboard layout and input method give
// it), the editing and caret keys, Enter, and a paste (Ctrl+V) go to it, and
// Escape or Tab leaves it (Tab then moves the focus on); otherwise letters,
// Backspace, Enter, Escape (or a phone's back button), Tab (with Shift),
// Space, the arrows, Page Up / Page Down, Home and End are published on the
// key hub.
class SdlInput {
 public:
  SdlInput(EventSystem& events, KeyInput& keys) : _events(events), _keys(keys) {}

  // True when the event asked the program to quit.
  bool Handle(const SDL_Event& event, const InputGeometry& geometry);

  // Where a pointer at window points lands in the event system's pixels.
  static Vec2 EventScreenFromWindow(Vec2 window, const InputGeometry& geometry);

 private:
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleFieldKey(const SDL_KeyboardEvent& key);
  void PasteInto();
  static std::optional<EditKey> FieldEditKey(SDL_Keycode code);
  static std::optional<KeyKind> NavigationKey(SDL_Keycode code);
  static Vec2 EventScreenFromTouch(float x, float y, const InputGeometry& geometry);

  EventSystem& _events;
  KeyInput& _keys;
  std::optional<SDL_FingerID> _finger;
  bool _mouseDown = false;
  Vec2 _lastPointer;
};

}  // namespace zr
