#pragma once

#include <cstdint>

#include "platform/sdl/canvas_view.h"

namespace zr {

class Engine;

// A hash of everything the tree renderer would draw: each visible object's
// place, size, scale and alpha, and the drawn state of its widgets (sprite
// and colour, text, font size and alignment, slider value, toggle state,
// typed text and focus, particle progress), plus the canvas view. Equal
// signatures draw equal frames, so an idle front-end can skip drawing.
// Walking the tree for it costs a fraction of drawing it. What lies wholly
// outside a scroll view is not drawn and does not count here either.
std::uint64_t FrameSignature(const Engine& engine, const CanvasView& view);

}  // namespace zr
