#pragma once

#include "platform/engine/component.h"

namespace zr {

enum class LayoutAxis { Horizontal, Vertical };
// Where the row of children sits along the layout's axis.
enum class LayoutAlignment { Start, Center, End };

// Places the active children of its object one after another along an axis,
// in sibling order, `spacing` canvas units apart, centred across the axis.
// A child's extent is its Size() (scale is ignored, so a tile flipping or
// popping in does not push its neighbours). With FitContent the object's own
// size along the axis becomes the children's total extent plus padding (a
// scroll view's content grows with its list). Layout happens every frame in
// LateUpdate and at once on Rebuild().
class ListLayout : public Component {
 public:
  explicit ListLayout(LayoutAxis axis) : _axis(axis) {}

  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  // Space before the first and after the last child.
  void SetPadding(float padding) { _padding = padding; }
  void SetAlignment(LayoutAlignment alignment) { _alignment = alignment; }
  void SetFitContent(bool fit) { _fitContent = fit; }

  void Rebuild();
  void LateUpdate() override { Rebuild(); }

 private:
  LayoutAxis _axis;
  LayoutAlignment _alignment = LayoutAlignment::Center;
  float _spacing = 0;
  float _padding = 0;
  bool _fitContent = false;
};

class HorizontalLayout : public ListLayout {
 public:
  HorizontalLayout() : ListLayout(LayoutAxis::Horizontal) {}
};

// Children run downward: the first child is at the top.
class VerticalLayout : public ListLayout {
 public:
  VerticalLayout() : ListLayout(LayoutAxis::Vertical) {}
};

}  // namespace zr
