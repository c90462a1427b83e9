/*
 * Fits the canvas to a drawable and maps window points to drawable pixels.
 */
#include "platform/sdl/canvas_view.h"

#include <algorithm>

#include "platform/engine/canvas.h"

namespace zr {

CanvasView CanvasView::Fit(int drawableWidth, int drawableHeight) {
  CanvasView view;
  // At least one pixel, so that the scale stays above zero and can be divided by.
  view.drawableWidth = std::max(1, drawableWidth);
  view.drawableHeight = std::max(1, drawableHeight);
  const Vec2 reference = Canvas::ReferenceSize;
  const Vec2 drawable{static_cast<float>(view.drawableWidth), static_cast<float>(view.drawableHeight)};
  // A 1080 x 2400 drawable gives 1 and 1.25, hence scale 1 and a canvas of 1080 x 2400.
  const float byWidth = drawable.x / reference.x;
  const float byHeight = drawable.y / reference.y;
  view.scale = std::min(byWidth, byHeight);
  // The axis that sets the scale keeps its reference length exactly.
  view.canvasSize = byWidth <= byHeight ? Vec2{reference.x, std::max(reference.y, drawable.y / view.scale)}
                                        : Vec2{std::max(reference.x, drawable.x / view.scale), reference.y};
  return view;
}

Vec2 WindowToDrawable(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Without a window size there is no ratio, so the point is returned unchanged.
  if (windowWidth <= 0 || windowHeight <= 0) return window;
  return {window.x * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
          window.y * static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

}  // namespace zr
