#pragma once

#include "accounts/account_info.h"
#include "platform/store/conflict_rule.h"

namespace zr {

// The account written from an older copy: what was written wins (the name,
// the equipped theme, the coin balance: the device's latest change), except
// that the sign-in links stay as stored (they change only through a verified
// sign-in), themes bought on either side stay owned and an advert-free
// purchase stays made.
AccountInfo MergeAccounts(const AccountInfo& stored, const AccountInfo& written);
ConflictRule AccountConflictRule();

}  // namespace zr
