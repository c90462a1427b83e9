#pragma once

#include "platform/engine/vec2.h"

namespace zr {

// How the canvas covers the drawable: at the largest uniform scale that fits
// the 1080 x 1920 reference canvas, and grown on the spare axis so that it
// covers every pixel (a taller window gets a taller canvas, a wider window a
// wider one; screens anchor their parts to its edges). The canvas's top-left
// corner is the drawable's. Drawable pixels are the real pixels of the window
// (more than window points on a high-density screen).
struct CanvasView {
  float scale = 1;                // drawable pixels per canvas unit
  Vec2 canvasSize{1080, 1920};    // the whole drawable, in canvas units
  int drawableWidth = 1080;
  int drawableHeight = 1920;

  static CanvasView Fit(int drawableWidth, int drawableHeight);
  friend bool operator==(const CanvasView&, const CanvasView&) = default;

  Vec2 CanvasToDrawable(Vec2 canvas) const { return canvas * scale; }
  Vec2 DrawableToCanvas(Vec2 drawable) const { return drawable / scale; }
};

// Window points (what mouse and window events report) to drawable pixels.
// Touch events come normalised to 0 ... 1 of the window; use the drawable
// size for them directly.
Vec2 WindowToDrawable(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

}  // namespace zr
