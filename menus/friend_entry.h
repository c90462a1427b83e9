#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"

namespace zr {

// One row of the friends list: the friend's display name.
class FriendEntry : public Component {
 public:
  Handle<TextLabel> nameLabel;

  void SetName(const std::string& name);
};

// A row 940 x 110 with the name at its left.
Template<FriendEntry> FriendEntryTemplate();

}  // namespace zr
