#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "accounts/authorization.h"
#include "platform/clock.h"
#include "platform/store/record.h"

namespace zr {

// The account record: collection "AccountInfo", document ID = the account ID.
// The document holds exactly these fields, in this order.
struct AccountInfo {
  std::string DisplayName;
  UtcTime CreatedTime{};
  UtcTime LastLoginTime{};
  Authorization Auth;
  bool AdFree = false;
  std::string AccountID;
  // Documents written before themes existed have no "CurrentTheme": they read
  // as the default theme, which every account owns.
  std::int32_t CurrentTheme = 1;
  std::int32_t Coins = 0;
  std::vector<std::int32_t> UnlockedThemes;

  static constexpr auto Fields() {
    return std::tuple{Field("DisplayName", &AccountInfo::DisplayName),
                      Field("CreatedTime", &AccountInfo::CreatedTime),
                      Field("LastLoginTime", &AccountInfo::LastLoginTime),
                      Field("Auth", &AccountInfo::Auth),
                      Field("AdFree", &AccountInfo::AdFree),
                      Field("AccountID", &AccountInfo::AccountID),
                      Field("CurrentTheme", &AccountInfo::CurrentTheme, std::int32_t{1}),
                      Field("Coins", &AccountInfo::Coins),
                      Field("UnlockedThemes", &AccountInfo::UnlockedThemes)};
  }

  friend bool operator==(const AccountInfo&, const AccountInfo&) = default;
};

}  // namespace zr
