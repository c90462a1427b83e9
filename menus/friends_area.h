#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scroll_view.h"
#include "menus/friend_entry.h"

namespace zr {

// The friends tab of the friends menu: a row per friend of
// FriendsListUtility::Instance, in the list's order, or a line that says
// there are none yet.
class FriendsArea : public Component {
 public:
  Template<FriendEntry> entry;
  Handle<GameObject> listTrans;
  Handle<ScrollView> scrollView;
  Handle<GameObject> emptyText;

  // The rows built again from the list, scrolled to the top.
  void SetupPage();
  void ClearList();
};

}  // namespace zr
