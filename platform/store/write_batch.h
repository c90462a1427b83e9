#pragma once

#include <string>
#include <vector>

#include "platform/store/value.h"

namespace zr {

// Named fields to change in an existing document: keys are field paths, which
// may be dotted ("Auth.AppleID") to change one field of a nested map (missing
// maps on the way are created; a non-map on the way is replaced by a map).
// Applied in key order.
using FieldUpdates = ValueMap;

// One write of a batch or a transaction.
struct DocumentWrite {
  enum class Kind { Set, Update };
  Kind kind = Kind::Set;
  std::string collection;
  std::string id;
  ValueMap fields;  // the whole document for Set; FieldUpdates for Update
};

// Writes committed together: all of them or none. An Update of a missing
// document makes the whole batch fail with NotFound.
class WriteBatch {
 public:
  WriteBatch& Set(std::string collection, std::string id, ValueMap document);
  WriteBatch& Update(std::string collection, std::string id, FieldUpdates fields);
  // Records an account as one kept on this device, together with the
  // batch's writes (see DocumentStore::ListLocalAccounts). The ID must pass
  // IsValidDocumentId, or the batch fails.
  WriteBatch& KeepLocalAccount(std::string id);

  const std::vector<DocumentWrite>& Writes() const { return _writes; }
  const std::vector<std::string>& LocalAccounts() const { return _localAccounts; }
  bool Empty() const { return _writes.empty() && _localAccounts.empty(); }

 private:
  std::vector<DocumentWrite> _writes;
  std::vector<std::string> _localAccounts;
};

}  // namespace zr
