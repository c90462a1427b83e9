#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"

namespace zr {

// The menus of the main-menu scene slide up over it from below the window
// ("open") and down out of it again ("close", which hides the layer at the
// end), each in SlideSeconds with an ease-out.
inline constexpr double SlideSeconds = 0.3;

// Adds the animator with both triggers to the full-window `layer`.
Animator& AddSlideTriggers(GameObject& layer);

}  // namespace zr
