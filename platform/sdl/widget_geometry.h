#pragma once

#include <SDL.h>

namespace zr {

// Where the tree renderer draws the parts of widgets that reach past their
// object's rectangle or depend on state; the drawn tree's damage uses the
// same figures. Rectangles in drawable pixels.

// A field's text, its caret and its placeholder stay inside this box.
inline SDL_FRect FieldTextBox(const SDL_FRect& rect) {
  return {rect.x + rect.h * 0.25f, rect.y, rect.w - rect.h * 0.5f, rect.h};
}
inline float FieldTextPixels(const SDL_FRect& rect) { return rect.h * 0.4f; }

// A slider's knob is as tall as the slider and centred on the value, so it
// reaches half its height past either end.
inline SDL_FRect SliderReach(const SDL_FRect& rect) { return {rect.x - rect.h / 2, rect.y, rect.w + rect.h, rect.h}; }

// A burst's particles fly from its centre a distance of the reach plus up to
// the spread, and start as wide as the size plus up to its spread (canvas
// units at scale 1).
inline constexpr float kParticleReach = 180;
inline constexpr float kParticleReachSpread = 220;
inline constexpr float kParticleSize = 14;
inline constexpr float kParticleSizeSpread = 14;

}  // namespace zr
