/*
 * Scrolls a content object by moving it behind a fixed view rectangle. Every input path, whether
 * drag, wheel, steps, pages, jumps to an end or Reveal, only computes a new offset and hands it to
 * SetScrollOffset, which ends in Place. Place alone limits the offset and positions the content,
 * so callers may pass values out of range. It also runs each LateUpdate.
 */
#include "platform/engine/scroll_view.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"

namespace zr {

// Keeps a handle and leaves the current offset as it is, limited to what the new content allows.
// While there is no content the maximum is zero, so an offset set before this call is lost.
void ScrollView::SetContent(GameObject& content) {
  _content = content.handle();
  Place();
}

void ScrollView::SetScrollAxes(bool horizontal, bool vertical) {
  _horizontal = horizontal;
  _vertical = vertical;
  Place();
}

void ScrollView::SetScrollOffset(Vec2 offset) {
  _offset = offset;
  Place();
}

Vec2 ScrollView::MaxScrollOffset() const {
  GameObject* content = _content.Get();
  if (content == nullptr) return {};
  Vec2 extra = content->rectTransform().Size() - rectTransform().Size();
  return {_horizontal ? std::max(0.0f, extra.x) : 0, _vertical ? std::max(0.0f, extra.y) : 0};
}

namespace {

// The axis keys scroll: down when the view scrolls vertically.
Vec2 KeyAxis(bool vertical) { return vertical ? Vec2{0, 1} : Vec2{1, 0}; }

}  // namespace

void ScrollView::ScrollBySteps(float steps) { SetScrollOffset(_offset + KeyAxis(_vertical) * (steps * WheelStep)); }

void ScrollView::ScrollByPages(float pages) {
  // A view 600 units high pages by 540.
  Vec2 page = rectTransform().Size() - Vec2{WheelStep, WheelStep};
  Vec2 axis = KeyAxis(_vertical);
  SetScrollOffset(_offset + axis * page * pages);
}

void ScrollView::ScrollToEnd(bool last) {
  Vec2 axis = KeyAxis(_vertical);
  // Clears only the scrolled axis: with a vertical axis, (30, 500) becomes (30, 0), and going to
  // the end then adds the maximum y.
  Vec2 kept = _offset - _offset * axis;
  SetScrollOffset(last ? kept + MaxScrollOffset() * axis : kept);
}

void ScrollView::Reveal(const GameObject& inside) {
  // Placing first brings the world rectangles read below in line with the current offset.
  Place();
  const Rect view = rectTransform().WorldRect();
  const Rect shown = inside.rectTransform().WorldRect();
  const Vec2 scale = rectTransform().WorldScale();
  Vec2 offset = _offset;
  // Along one axis: centres and sizes of the view and the object, in world units.
  auto reveal = [](float& at, float viewCentre, float viewSize, float centre, float size, float unit) {
    const float viewStart = viewCentre - viewSize / 2, start = centre - size / 2;
    const float overEnd = (centre + size / 2) - (viewCentre + viewSize / 2);
    // An object larger than the view always takes this branch, aligning its start. Otherwise, a
    // view spanning -200 to 200 and an object spanning 200 to 300 give an overEnd of 100; at world
    // scale 2 the offset grows by 50.
    if (start < viewStart || size > viewSize) {
      at -= (viewStart - start) / unit;
    } else if (overEnd > 0) {
      at += overEnd / unit;
    }
  };
  if (_vertical) reveal(offset.y, view.center.y, view.size.y, shown.center.y, shown.size.y, scale.y);
  if (_horizontal) reveal(offset.x, view.center.x, view.size.x, shown.center.x, shown.size.x, scale.x);
  SetScrollOffset(offset);
}

void ScrollView::LateUpdate() { Place(); }

void ScrollView::OnBeginDrag(const PointerEventData&) {}

void ScrollView::OnDrag(const PointerEventData& data) {
  // Content follows the finger: moving it down scrolls back towards the top.
  Vec2 delta = data.delta / Canvas::ScaleFactorOf(gameObject());
  SetScrollOffset(_offset - delta);
}

void ScrollView::OnScroll(const PointerEventData& data) {
  SetScrollOffset(_offset - data.scrollDelta * WheelStep);
}

void ScrollView::Place() {
  Vec2 max = MaxScrollOffset();
  _offset = {std::clamp(_offset.x, 0.0f, max.x), std::clamp(_offset.y, 0.0f, max.y)};
  GameObject* content = _content.Get();
  if (content == nullptr) return;
  // Centre pivots: the content's top-left sits at the view's top-left minus
  // the offset.
  Vec2 view = rectTransform().Size();
  Vec2 size = content->rectTransform().Size();
  // With a view of 400 and content of 1000, offset 0 gives position 300 and the largest offset,
  // 600, gives -300.
  Vec2 position = (size - view) / 2 - _offset;
  // An axis that does not scroll has offset 0 but keeps the content's own position, so whatever
  // placed it there is not overridden.
  if (!_horizontal) position.x = content->rectTransform().Position().x;
  if (!_vertical) position.y = content->rectTransform().Position().y;
  content->rectTransform().SetPosition(position);
}

}  // namespace zr
