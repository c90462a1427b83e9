#pragma once

#include <string>
#include <tuple>

#include "platform/store/record.h"

namespace zr {

// One element of a friends list: the friend's account ID and display name as
// it was when the friend was added.
struct Friend {
  std::string AccountID;
  std::string DisplayName;

  static constexpr auto Fields() {
    return std::tuple{Field("AccountID", &Friend::AccountID), Field("DisplayName", &Friend::DisplayName)};
  }

  friend bool operator==(const Friend&, const Friend&) = default;
};

}  // namespace zr
