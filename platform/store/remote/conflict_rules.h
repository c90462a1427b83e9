#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/store/document_snapshot.h"
#include "platform/store/write_batch.h"

namespace zr {

// Decides what a queued write becomes when the server's document changed
// after this device last saw it: given the server's document now (Exists
// false when it is gone) and the queued write, the write to send instead.
// Runs on the store's worker thread; it must use only what it is given.
using ConflictRule = std::function<DocumentWrite(const DocumentSnapshot& server, const DocumentWrite& queued)>;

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
