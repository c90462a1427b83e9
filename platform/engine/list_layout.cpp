/*
 * Measures the active children, resizes its own object if asked, then walks a cursor from leading
 * edge to leading edge, placing each child by its centre. Positions across the axis are reset to 0
 * on each pass.
 */
#include "platform/engine/list_layout.h"

#include <vector>

#include "platform/engine/game_object.h"

namespace zr {

namespace {
float Along(Vec2 v, LayoutAxis axis) { return axis == LayoutAxis::Horizontal ? v.x : v.y; }
}  // namespace

void ListLayout::Rebuild() {
  std::vector<GameObject*> placed;
  for (GameObject* child : gameObject().Children()) {
    if (child->IsActive()) placed.push_back(child);
  }
  float total = 0;
  for (GameObject* child : placed) total += Along(child->rectTransform().Size(), _axis);
  // Gaps lie only between children: three of 100 with spacing 10 make 320. Padding 20 then fits
  // the object to 360, and every alignment starts at -160.
  if (!placed.empty()) total += _spacing * static_cast<float>(placed.size() - 1);

  RectTransform& own = rectTransform();
  if (_fitContent) {
    Vec2 size = own.Size();
    (_axis == LayoutAxis::Horizontal ? size.x : size.y) = total + 2 * _padding;
    own.SetSize(size);
  }
  // Read after the resize above, so Start and End use the fitted size.
  float room = Along(own.Size(), _axis);
  // Where the first child's leading edge goes, relative to the centre.
  float cursor = -room / 2 + _padding;
  if (_alignment == LayoutAlignment::Center) cursor = -total / 2;
  if (_alignment == LayoutAlignment::End) cursor = room / 2 - _padding - total;

  for (GameObject* child : placed) {
    float extent = Along(child->rectTransform().Size(), _axis);
    float centre = cursor + extent / 2;
    Vec2 position = _axis == LayoutAxis::Horizontal ? Vec2{centre, 0} : Vec2{0, centre};
    child->rectTransform().SetPosition(position);
    cursor += extent + _spacing;
  }
}

}  // namespace zr
