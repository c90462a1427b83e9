/*
 * Places children relative to the object's centre in two passes: the active ones are gathered
 * first, because their count fixes the rows, the total height and each row's left edge, and only
 * then is each one positioned.
 */
#include "platform/engine/grid_layout.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"

namespace zr {

namespace {
// Width (or height) of `count` cells and the gaps between them.
float Span(int count, float cell, float gap) {
  return count <= 0 ? 0 : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
}
}  // namespace

void GridLayout::Rebuild() {
  std::vector<GameObject*> placed;
  for (GameObject* child : gameObject().Children()) {
    if (child->IsActive()) placed.push_back(child);
  }
  const int count = static_cast<int>(placed.size());
  const int rows = (count + _columns - 1) / _columns;
  const float height = Span(rows, _cellSize.y, _spacing.y);
  RectTransform& own = rectTransform();
  if (_fitContent) own.SetSize({own.Size().x, height});

  const float top = -height / 2;
  for (int i = 0; i < count; ++i) {
    const int row = i / _columns;
    // With 7 children in 3 columns, rows is (7 + 2) / 3 = 3 and the last row holds min(3, 7 - 6) =
    // 1, so that child lands at x = 0.
    const int inRow = std::min(_columns, count - row * _columns);
    const float left = -Span(inRow, _cellSize.x, _spacing.x) / 2;
    const float x = left + static_cast<float>(i % _columns) * (_cellSize.x + _spacing.x) + _cellSize.x / 2;
    const float y = top + static_cast<float>(row) * (_cellSize.y + _spacing.y) + _cellSize.y / 2;
    placed[static_cast<std::size_t>(i)]->rectTransform().SetPosition({x, y});
  }
}

}  // namespace zr
