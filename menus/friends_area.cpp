/*
 * Rebuilds the friends list from scratch on each setup, with one instantiated row per friend.
 */
#include "menus/friends_area.h"

#include "accounts/friends_list_utility.h"

namespace zr {

void FriendsArea::ClearList() {
  if (GameObject* list = listTrans.Get()) DestroyChildren(*list);
}

void FriendsArea::SetupPage() {
  // Cleared before the checks below, so without the service no old rows remain, though the empty
  // line keeps its last state.
  ClearList();
  GameObject* list = listTrans.Get();
  if (list == nullptr || FriendsListUtility::Instance == nullptr) return;
  const auto& friends = FriendsListUtility::Instance->GetFriendsList();
  for (const Friend& listed : friends) {
    FriendEntry& row = Instantiate(entry, *list);
    row.rectTransform().SetScale(1);
    row.SetName(listed.DisplayName);
  }
  if (GameObject* none = emptyText.Get()) none->SetActive(friends.empty());
  if (ScrollView* view = scrollView.Get()) view->SetScrollOffset({0, 0});
}

}  // namespace zr
