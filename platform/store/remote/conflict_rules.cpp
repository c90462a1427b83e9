/*
 * Looks up a collection's rule under the mutex and runs a copy after unlocking, so a slow rule, or
 * one that calls Register, does not block on it.
 */
#include "platform/store/remote/conflict_rules.h"

namespace zr {

void ConflictRules::Register(const std::string& collection, ConflictRule rule) {
  std::lock_guard lock(_mutex);
  _rules[collection] = std::move(rule);
}

DocumentWrite ConflictRules::Resolve(const DocumentSnapshot& server, const DocumentWrite& queued) const {
  ConflictRule rule;
  {
    std::lock_guard lock(_mutex);
    auto found = _rules.find(queued.collection);
    if (found == _rules.end()) return queued;
    rule = found->second;
  }
  return rule(server, queued);
}

}  // namespace zr
