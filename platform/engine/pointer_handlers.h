#pragma once

#include <string_view>

#include "platform/engine/vec2.h"

namespace zr {

class GameObject;

// What a pointer handler is told. Positions and movements are in screen
// pixels (window origin top-left, y down); divide by the canvas scale factor
// (Canvas::ScaleFactorOf) for canvas units. The pointers are valid during
// the call only; keep a handle to hold on to an object.
struct PointerEventData {
  Vec2 position;       // where the pointer is now
  Vec2 delta;          // movement since the previous event of this press
  Vec2 pressPosition;  // where the press began
  GameObject* hit = nullptr;           // the top-most object taking hits under the pointer
  GameObject* pointerPress = nullptr;  // the object whose handler took the press
  GameObject* pointerDrag = nullptr;   // the dragged object (for OnDrop: the one dropped)
  Vec2 scrollDelta;                    // wheel movement, for OnScroll
};

// A component receives pointer events by deriving from these interfaces next
// to Component (`class DragTile : public Component, public DragHandler ...`).
// Events go to the nearest handler at or above the object that was hit: a
// tile's label passes its hits on to the tile's handlers.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release over the same handler, without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Begin, drag and end go to the object that took the press (the nearest drag
// handler above the pressed object), whatever lies under the pointer later.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// At the release of a drag, to the nearest drop handler above the object under
// the pointer, before OnEndDrag; data.pointerDrag names the dragged object.
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(const PointerEventData& data) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data) = 0;
};

// Keys that edit a selected field: erase before or after the caret, move the
// caret by one code point or to either end, submit.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Submit };

// Keyboard text for the selected object (an input field selected by a press).
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTextInput(std::string_view text) = 0;
  virtual void OnEditKey(EditKey key) = 0;
  virtual void OnDeselect() {}
};

// A component that makes its object take pointer hits (images and labels
// with their hit flag set). Objects without one are transparent to the pointer.
class HitTarget {
 public:
  virtual ~HitTarget() = default;
  virtual bool TakesHits() const = 0;
};

// A component whose rectangle bounds the hits of everything below it: parts
// of a scrolled list outside the view cannot be pressed.
class HitClip {
 public:
  virtual ~HitClip() = default;
};

}  // namespace zr
