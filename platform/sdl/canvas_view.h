#pragma once

#include "platform/engine/vec2.h"

namespace zr {

// Where the 1080 x 1920 reference canvas lands in the drawable: the largest
// uniform scale that fits, centred, with bars on the spare sides. Drawable
// pixels are the real pixels of the window (more than window points on a
// high-density screen).
struct CanvasView {
  float scale = 1;  // drawable pixels per canvas unit
  Vec2 offset;      // drawable position of the canvas's top-left corner
  int drawableWidth = 1080;
  int drawableHeight = 1920;

  static CanvasView Fit(int drawableWidth, int drawableHeight);
  friend bool operator==(const CanvasView&, const CanvasView&) = default;

  Vec2 CanvasToDrawable(Vec2 canvas) const { return offset + canvas * scale; }
  Vec2 DrawableToCanvas(Vec2 drawable) const { return (drawable - offset) / scale; }
  // The event system's screen pixels: drawable pixels counted from the
  // canvas's corner, so that dividing by the scale gives canvas units.
  Vec2 DrawableToEventScreen(Vec2 drawable) const { return drawable - offset; }
};

// Window points (what mouse and window events report) to drawable pixels.
// Touch events come normalised to 0 ... 1 of the window; use the drawable
// size for them directly.
Vec2 WindowToDrawable(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

}  // namespace zr
