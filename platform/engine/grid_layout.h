#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace zr {

// Places the active children of its object in a grid of equal cells,
// `columns` to a row, row after row from the top, `spacing` canvas units
// apart on both axes; the grid is centred in the object, and a last row that
// is not full is centred too. Each child is centred in its cell and keeps
// its own size. With FitContent the object's height becomes the rows' total
// (a scroll view's content grows with its grid). Layout happens every frame
// in LateUpdate and at once on Rebuild().
class GridLayout : public Component {
 public:
  GridLayout(Vec2 cellSize, int columns) : _cellSize(cellSize), _columns(columns > 0 ? columns : 1) {}

  void SetSpacing(Vec2 spacing) { _spacing = spacing; }
  void SetFitContent(bool fit) { _fitContent = fit; }
  int Columns() const { return _columns; }

  void Rebuild();
  void LateUpdate() override { Rebuild(); }

 private:
  Vec2 _cellSize;
  int _columns;
  Vec2 _spacing;
  bool _fitContent = false;
};

}  // namespace zr
