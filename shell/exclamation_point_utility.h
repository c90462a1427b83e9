#pragma once

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace zr {

// An attention mark: a small exclamation badge on a button that says
// something new waits behind it. Plain marks are shown and hidden by their
// owners (ManualOverrideShow); subclasses decide for themselves in
// CheckShouldShow, which the screen calls when it is created.
class ExclamationPointUtility : public Component {
 public:
  Handle<GameObject> exclaimationPoint;

  // The base version leaves the badge as it is.
  virtual void CheckShouldShow() {}
  void ManualOverrideShow(bool show);
  // True when the badge is really visible: it and every parent are shown.
  bool IsExclaimationPointActive() const;
};

inline constexpr Color ExclamationBadgeColor{214, 40, 52, 255};

// A red round badge with "!" on the top-right corner of `button`, drawn
// above the button's label and taking no pointer hits, hidden until a mark
// shows it. Returns the badge object.
GameObject& AddExclamationBadge(GameObject& button);

}  // namespace zr
