#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/task.h"
#include "platform/engine/text_label.h"

namespace zr {

// A message popup that slides in on the animator's trigger "show" and out on
// "leave". Each message with a time starts its own timer; an earlier
// message's timer is not cancelled by a later one, so it may take the later
// message away early.
class ErrorPopupController : public Component {
 public:
  Handle<TextLabel> label;
  Handle<Animator> anim;

  // Shows `error`; after `time` seconds the popup leaves. A time of 0 or less
  // keeps it up until the next trigger.
  void FireErrorPopup(const std::string& error, float time);

 private:
  Task LeaveAfter(float time);
};

// A banner pinned to the top of its parent (a canvas over the whole screen),
// waiting above the edge until a message slides it in.
Template<ErrorPopupController> ErrorPopupTemplate();

}  // namespace zr
