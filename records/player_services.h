#pragma once

#include <string>

namespace zr {

class DocumentStore;

// What the records and leaderboard services take from the account side at
// each call. A missing service is a wiring error: asserted in debug builds,
// and in release the callers get values that make their store work a no-op
// or a failure, never a crash.

// CloudStoreUtility's store; nullptr when no CloudStoreUtility is registered.
DocumentStore* ServiceStore();

// AccountUtility's GetAccountID(); "" when no AccountUtility is registered
// (the store refuses that ID).
std::string PlayerAccountID();

}  // namespace zr
