#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "shop/theme.h"

namespace zr {

// One empty socket of a history row, drawn before the row receives its guess.
class GuessTile : public Component {
 public:
  Handle<Image> tileImage;

  // Finds the first image among its children and shows the theme's tileBack.
  void Setup(const Theme& theme);
};

}  // namespace zr
