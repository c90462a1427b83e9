#pragma once

#include "platform/engine/vec2.h"

namespace zr {
class GameObject;
}  // namespace zr

namespace zr::ui {

// Space kept free inside a parent's edges, in canvas points.
struct Insets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
};

// Where a box hangs in its parent. An edge pin ties the box's own edge to
// the parent's: Pin::Top(60) keeps the box's top 60 points below the
// parent's top however tall the parent grows (and however tall the box
// grows: a column that fits its content keeps its top edge), centred across
// unless given an offset from the centre line. Pin::Centre places by centre;
// Pin::Fill stretches the box over the parent less the insets.
struct Pin {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset;  // from the anchor to the pivot, inward positive for edges
  Vec2 grow;    // on a stretched axis: added to the parent's length

  static Pin Centre(Vec2 offset = {});
  static Pin Top(float margin, float x = 0);
  static Pin Bottom(float margin, float x = 0);
  static Pin Left(float margin, float y = 0);
  static Pin Right(float margin, float y = 0);
  static Pin TopLeft(Vec2 margins);
  static Pin TopRight(Vec2 margins);
  static Pin Fill(Insets insets = {});
  // The parent's full height, centred across: a page column whose width is
  // the box's (the canvas is never narrower than the 1080 reference).
  static Pin Column();
};

// Puts `object` where `pin` says, `size` big on each axis the pin does not
// stretch.
GameObject& Place(GameObject& object, Vec2 size, const Pin& pin);

}  // namespace zr::ui
