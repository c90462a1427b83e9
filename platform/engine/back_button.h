#pragma once

#include "platform/engine/component.h"

namespace zr {

// Marks a Button (on the same object) that goes back or closes what is on
// top: Escape, or a phone's back button, presses the top-most one a tap
// could reach (KeyboardFocus).
class BackButton : public Component {};

}  // namespace zr
