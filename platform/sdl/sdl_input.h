#pragma once

#include <SDL.h>

#include <optional>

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
// selected, typed text and Backspace / Enter go to it; otherwise letters,
// Backspace and Enter are published on the key hub.
class SdlInput {
 public:
  SdlInput(EventSystem& events, KeyInput& keys) : _events(events), _keys(keys) {}

  // True when the event asked the program to quit.
  bool Handle(const SDL_Event& event, const InputGeometry& geometry);

  // Where a pointer at window points lands in the event system's pixels.
  static Vec2 EventScreenFromWindow(Vec2 window, const InputGeometry& geometry);

 private:
  void HandleKey(const SDL_KeyboardEvent& key);
  static Vec2 EventScreenFromTouch(float x, float y, const InputGeometry& geometry);

  EventSystem& _events;
  KeyInput& _keys;
  std::optional<SDL_FingerID> _finger;
  bool _mouseDown = false;
  Vec2 _lastPointer;
};

}  // namespace zr
