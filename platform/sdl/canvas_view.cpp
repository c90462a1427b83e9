#include "platform/sdl/canvas_view.h"

#include <algorithm>

#include "platform/engine/canvas.h"

namespace zr {

CanvasView CanvasView::Fit(int drawableWidth, int drawableHeight) {
  CanvasView view;
  view.drawableWidth = std::max(1, drawableWidth);
  view.drawableHeight = std::max(1, drawableHeight);
  const Vec2 reference = Canvas::ReferenceSize;
  view.scale = std::min(static_cast<float>(view.drawableWidth) / reference.x,
                        static_cast<float>(view.drawableHeight) / reference.y);
  Vec2 used = reference * view.scale;
  view.offset = {(static_cast<float>(view.drawableWidth) - used.x) / 2,
                 (static_cast<float>(view.drawableHeight) - used.y) / 2};
  return view;
}

Vec2 WindowToDrawable(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return window;
  return {window.x * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
          window.y * static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

}  // namespace zr
