#pragma once

#include "platform/engine/component.h"

namespace zr {

// Removes its own object `time` seconds of game time after the object is
// first enabled (its first frame active). Disabling the object later does not
// stop the countdown, so enabling it again never needs a new one.
class DestroyAfterTime : public Component {
 public:
  explicit DestroyAfterTime(float seconds = 1) : time(seconds) {}

  float time;

  void Start() override;
};

}  // namespace zr
