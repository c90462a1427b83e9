#include "platform/engine/scroll_view.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"

namespace zr {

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
  Vec2 position = (size - view) / 2 - _offset;
  if (!_horizontal) position.x = content->rectTransform().Position().x;
  if (!_vertical) position.y = content->rectTransform().Position().y;
  content->rectTransform().SetPosition(position);
}

}  // namespace zr
