#pragma once

#include <tuple>
#include <vector>

#include "accounts/friend.h"
#include "platform/store/record.h"

namespace zr {

// A player's friends list: collection "FriendsList", document ID = the
// owner's account ID. Friends come in the order they were added; a missing
// document reads as an empty list.
struct FriendsList {
  std::vector<Friend> Friends;

  static constexpr auto Fields() { return std::tuple{Field("Friends", &FriendsList::Friends)}; }

  friend bool operator==(const FriendsList&, const FriendsList&) = default;
};

}  // namespace zr
