#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace zr {

// The ring round the button that has the keyboard focus (KeyboardFocus), on
// a top-level canvas above every screen: a dark band outside a bright one,
// so it shows on light sheets and dark bands alike. It follows the button
// every frame and hides while nothing has the focus or a popup covers the
// focused button (KeyboardFocus::ReachableFocus). It takes no hits.
class FocusRing : public Component {
 public:
  static constexpr int SortingOrder = 10000;
  static constexpr float Band = 6;  // canvas units, each band
  static constexpr float Gap = 4;   // between the button and the inner band
  static constexpr Color Inner{255, 210, 60, 255};
  static constexpr Color Outer{20, 24, 34, 255};

  void Awake() override;
  void LateUpdate() override;

 private:
  // Places the ring round a rectangle given by its world centre and size.
  void Surround(Vec2 centre, Vec2 size);
};

}  // namespace zr
