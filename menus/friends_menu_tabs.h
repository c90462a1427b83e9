#pragma once

namespace zr {

// The friends menu's tabs; None while the menu is closed.
enum class FriendsMenuTabs { None = 0, Friends = 1, AddFriends = 2 };

}  // namespace zr
