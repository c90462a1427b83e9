/*
 * Merges a written account copy with the stored one and wraps that merge as a conflict rule for
 * whole records.
 */
#include "accounts/account_conflict_rule.h"

#include <algorithm>

namespace zr {

AccountInfo MergeAccounts(const AccountInfo& stored, const AccountInfo& written) {
  AccountInfo merged = written;
  merged.Auth = stored.Auth;
  merged.AdFree = stored.AdFree || written.AdFree;
  // Stored {1, 2} merged into written {1, 3} gives {1, 3, 2}: written order first, no theme twice.
  for (std::int32_t theme : stored.UnlockedThemes) {
    if (std::find(merged.UnlockedThemes.begin(), merged.UnlockedThemes.end(), theme) == merged.UnlockedThemes.end()) {
      merged.UnlockedThemes.push_back(theme);
    }
  }
  return merged;
}

ConflictRule AccountConflictRule() { return WholeRecordRule<AccountInfo>(MergeAccounts); }

}  // namespace zr
