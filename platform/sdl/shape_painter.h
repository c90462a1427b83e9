#pragma once

#include <SDL.h>

#include "platform/engine/color.h"

namespace zr {

// Filled shapes drawn by code, blended by their colour's alpha. Rectangles
// are in drawable pixels.
void FillRectangle(SDL_Renderer* renderer, const SDL_FRect& rect, Color color);
// The ellipse inscribed in `rect` (a circle for a square).
void FillEllipse(SDL_Renderer* renderer, const SDL_FRect& rect, Color color);

}  // namespace zr
