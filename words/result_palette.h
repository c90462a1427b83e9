#pragma once

#include <functional>
#include <optional>

#include "platform/engine/color.h"
#include "platform/preferences.h"
#include "common/correctness.h"

namespace zr {

// The colour every tile, spawner and key paints for a score. `None` yields no
// colour: the painted image keeps whatever colour it has.
std::optional<Color> ResultColor(Correctness correctness, bool colorVision);

// Whether the colour-vision palette is on: the preference "IS_COLOR_VISION" is 1.
// Callers read it each time they paint.
bool IsColorVision(const Preferences& preferences);

// Calls `changed` after every write of "IS_COLOR_VISION", for as long as the
// subscription lives: what a board or popup on show repaints itself on.
[[nodiscard]] Subscription ObserveColorVision(Preferences& preferences, std::function<void()> changed);

}  // namespace zr
