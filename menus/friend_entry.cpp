/*
 * Builds a friend's row as a background image with one left-aligned label, which stays empty until
 * SetName fills it.
 */
#include "menus/friend_entry.h"

#include "common/layout/layout.h"

namespace zr {

void FriendEntry::SetName(const std::string& name) {
  if (TextLabel* label = nameLabel.Get()) label->SetText(name);
}

Template<FriendEntry> FriendEntryTemplate() {
  return [](GameObject& parent) -> FriendEntry& {
    using namespace ui;
    Image& background = AddImage(parent, "FriendEntry", "row", Palette::Row, {940, 110});
    // The background takes no pointer hits, so presses on a row go to whatever lies behind it.
    background.SetRaycastTarget(false);
    auto& entry = background.gameObject().AddComponent<FriendEntry>();
    entry.nameLabel = MakeHandle(AddLabel(background.gameObject(), "name", "",
                                          TextStyles::Body.In(Palette::OnDark).Aligned(TextAlignment::Left),
                                          {880, 90}, Pin::Left(30)));
    return entry;
  };
}

}  // namespace zr
