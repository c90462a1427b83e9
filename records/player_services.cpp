/*
 * Reads the two account-side singletons afresh on each call and keeps no copy, so a service
 * registered later is picked up by the next call.
 */
#include "records/player_services.h"

#include <cassert>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"

namespace zr {

DocumentStore* ServiceStore() {
  assert(CloudStoreUtility::Instance != nullptr && "The player services need CloudStoreUtility to be registered.");
  // Points into the singleton, so callers must not delete it.
  return CloudStoreUtility::Instance != nullptr ? &CloudStoreUtility::Instance->db : nullptr;
}

std::string PlayerAccountID() {
  assert(AccountUtility::Instance != nullptr && "The player services need AccountUtility to be registered.");
  return AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetAccountID() : std::string();
}

}  // namespace zr
