#pragma once

#include <string>
#include <tuple>

#include "platform/store/record.h"

namespace zr {

// The sign-in providers linked to an account, stored as the account's "Auth"
// map. An unlinked provider holds "" (the field is present, never absent), so
// the lookups by provider ID can address every account the same way.
struct Authorization {
  std::string FacebookID;
  std::string AppleID;
  std::string PlayGamesID;

  static constexpr auto Fields() {
    return std::tuple{Field("FacebookID", &Authorization::FacebookID), Field("AppleID", &Authorization::AppleID),
                      Field("PlayGamesID", &Authorization::PlayGamesID)};
  }

  friend bool operator==(const Authorization&, const Authorization&) = default;
};

}  // namespace zr
