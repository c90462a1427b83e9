#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/pointer_handlers.h"
#include "platform/engine/vec2.h"

namespace zr {

class GameObject;

// A window onto a larger content object (a child of the scroll view's
// object). The scroll view's rectangle is the visible part and bounds the
// pointer hits of everything inside it. The scroll offset, in canvas units,
// is how far the content's top-left corner sits above and left of the
// view's: (0, 0) shows the content's top-left. Offsets are clamped to
// [0, content size - view size] on each scrolling axis (0 on the other), and
// re-clamped every frame as the content grows or shrinks. Dragging inside
// the view or turning the wheel scrolls.
class ScrollView : public Component,
                   public HitClip,
                   public BeginDragHandler,
                   public DragHandler,
                   public ScrollHandler {
 public:
  static constexpr float WheelStep = 60;  // canvas units per wheel notch

  GameObject* Content() const { return _content.Get(); }
  void SetContent(GameObject& content);
  void SetScrollAxes(bool horizontal, bool vertical);

  Vec2 ScrollOffset() const { return _offset; }
  void SetScrollOffset(Vec2 offset);
  Vec2 MaxScrollOffset() const;
  // Keys: by `steps` wheel notches, by `pages` views (less a notch, so a
  // row cut at the edge shows whole on the next page), to either end (down
  // the vertical axis, else across).
  void ScrollBySteps(float steps);
  void ScrollByPages(float pages);
  void ScrollToEnd(bool last);
  // Scrolls the least that shows `inside` (an object in the content) whole,
  // or its start when it is larger than the view.
  void Reveal(const GameObject& inside);

  void LateUpdate() override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData& data) override;

 private:
  // Clamps the offset and moves the content to show it.
  void Place();

  Handle<GameObject> _content;
  Vec2 _offset;
  bool _horizontal = false;
  bool _vertical = true;
};

}  // namespace zr
