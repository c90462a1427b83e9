#pragma once

#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/pointer_handlers.h"
#include "platform/engine/vec2.h"

namespace zr {

class Engine;
class GameObject;

// Turns one pointer's raw input into the handler calls of pointer_handlers.h.
// Everything is delivered synchronously, inside the call that reports the
// input; the desktop backend calls these between frames, tests call them (or
// Tap and Drag below) whenever they like. Main thread only.
//
// Hit testing: the target is the top-most object under the point that takes
// hits, that is, active in the hierarchy, not marked for destruction, with an
// enabled HitTarget component (images and labels), inside every HitClip above
// it, and not under a HitGroup that stopped blocking raycasts. Top-most
// follows draw order: top-level objects by canvas sorting order, later
// siblings above earlier ones, children above their parent.
//
// One press:
//   press   OnPointerDown to the nearest down handler above the hit object;
//           the nearest click handler and drag handler above it are noted,
//           and an input field there becomes the selected object.
//   move    once the pointer is DragThreshold pixels from the press, OnBeginDrag
//           then OnDrag go to the noted drag handler; the first OnDrag carries
//           the whole movement since the press, so a dragged object that adds
//           up the deltas follows the pointer exactly. Later moves: OnDrag.
//   release OnPointerUp to the down handler; without a drag, OnPointerClick
//           if the release is over the same click handler; after a drag,
//           OnDrop to the nearest drop handler above the object under the
//           pointer (data.pointerDrag = the dragged object), then OnEndDrag.
// A handler object destroyed during the press gets nothing further.
class EventSystem {
 public:
  static constexpr float DefaultDragThreshold = 10;  // screen pixels

  explicit EventSystem(Engine& engine) : _engine(engine) {}

  void PointerPressed(Vec2 screen);
  void PointerMoved(Vec2 screen);
  void PointerReleased(Vec2 screen);
  void PointerScrolled(Vec2 screen, Vec2 delta);
  bool IsPressed() const { return _pressed; }
  bool IsDragging() const { return _dragging; }

  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  // Keyboard text and keys go to the selected object's TextInputHandler.
  void TextEntered(std::string_view text);
  void EditKeyPressed(EditKey key);
  GameObject* Selected() const { return _selected.Get(); }
  void SetSelected(GameObject* object);

  // The top-most object taking hits at a screen point, or nullptr.
  GameObject* Raycast(Vec2 screen) const;
  // The screen point of `object`'s centre.
  static Vec2 ScreenPosition(const GameObject& object);
  // Whether a tap at `object`'s centre would land on it (or something inside
  // it): it is active and nothing that takes hits lies on top. Keys that
  // stand for taps ask this, so they never act under a cover or popup.
  bool IsUncovered(const GameObject& object) const;

  // For tests. Both send the same raw input a player would, at the centre
  // of the objects, and return whether the press landed on `target` (or
  // something inside it); whatever lies on top still gets the input.
  bool Tap(const GameObject& target);
  // Presses on `from`, moves in `moves` equal steps to the centre of `to`
  // (running `framesPerMove` frames after each), and releases there.
  bool Drag(const GameObject& from, const GameObject& to, int moves = 5, int framesPerMove = 0);

 private:
  PointerEventData Data(Vec2 screen) const;
  GameObject* HitUnder(GameObject& object, Vec2 world, Vec2 parentPosition, Vec2 parentScale) const;

  Engine& _engine;
  float _dragThreshold = DefaultDragThreshold;
  bool _pressed = false;
  bool _dragging = false;
  Vec2 _pressPosition;
  Vec2 _lastPosition;
  Handle<GameObject> _downTarget;
  Handle<GameObject> _clickTarget;
  Handle<GameObject> _dragTarget;
  Handle<GameObject> _selected;
};

}  // namespace zr
