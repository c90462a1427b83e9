#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/store/conflict_rule.h"

namespace zr {

// The rules per collection. A collection without one sends the queued write
// as it is: the device's latest change wins over the server's, field by field
// for an update, whole for a set.
class ConflictRules {
 public:
  void Register(const std::string& collection, ConflictRule rule);
  DocumentWrite Resolve(const DocumentSnapshot& server, const DocumentWrite& queued) const;

 private:
  mutable std::mutex _mutex;
  std::map<std::string, ConflictRule, std::less<>> _rules;
};

}  // namespace zr
