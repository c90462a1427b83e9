/*
 * Describes where a box sits in its parent, and Place applies that to its RectTransform. Anchors
 * run from 0 at the top and left to 1 at the bottom and right, so bottom and right margins are
 * negated to point inwards.
 */
#include "common/layout/pin.h"

#include "platform/engine/game_object.h"

namespace zr::ui {

namespace {

// The pivot sits on the anchor: the box's near edge lies on the parent's.
Pin Edge(Vec2 anchor, Vec2 offset) { return {anchor, anchor, anchor, offset, {}}; }

}  // namespace

Pin Pin::Centre(Vec2 offset) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, {}}; }
Pin Pin::Top(float margin, float x) { return Edge({0.5f, 0}, {x, margin}); }
Pin Pin::Bottom(float margin, float x) { return Edge({0.5f, 1}, {x, -margin}); }
Pin Pin::Left(float margin, float y) { return Edge({0, 0.5f}, {margin, y}); }
Pin Pin::Right(float margin, float y) { return Edge({1, 0.5f}, {-margin, y}); }
Pin Pin::TopLeft(Vec2 margins) { return Edge({0, 0}, margins); }
Pin Pin::TopRight(Vec2 margins) { return Edge({1, 0}, {-margins.x, margins.y}); }

// With left 20 and right 60 in a parent 1000 wide, the offset is -20 and the growth -80: a box 920
// wide, from 20 to 940.
Pin Pin::Fill(Insets insets) {
  return {{0, 0},
          {1, 1},
          {0.5f, 0.5f},
          {(insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2},
          {-(insets.left + insets.right), -(insets.top + insets.bottom)}};
}

Pin Pin::Column() { return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {}}; }

GameObject& Place(GameObject& object, Vec2 size, const Pin& pin) {
  RectTransform& rect = object.rectTransform();
  rect.SetAnchors(pin.anchorMin, pin.anchorMax);
  rect.SetPivot(pin.pivot);
  // Where the anchors differ, the size is relative to the parent's span, so the pin's growth
  // replaces the caller's size. Column therefore uses size.x and ignores size.y.
  const bool stretchX = pin.anchorMin.x != pin.anchorMax.x;
  const bool stretchY = pin.anchorMin.y != pin.anchorMax.y;
  rect.SetSizeDelta({stretchX ? pin.grow.x : size.x, stretchY ? pin.grow.y : size.y});
  rect.SetAnchoredPosition(pin.offset);
  return object;
}

}  // namespace zr::ui
