#pragma once

#include <optional>

#include "platform/engine/color.h"
#include "platform/preferences.h"
#include "common/correctness.h"

namespace zr {

// The colour every tile, spawner and key paints for a score. `None` yields no
// colour: the painted image keeps whatever colour it has.
std::optional<Color> ResultColor(Correctness correctness, bool colorVision);

// Whether the colour-vision palette is on: the preference "IS_COLOR_VISION" is 1.
// Callers read it each time they paint, so a change in the settings shows on
// the next repaint without any notification.
bool IsColorVision(const Preferences& preferences);

}  // namespace zr
