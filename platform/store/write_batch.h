#pragma once

#include <cstddef>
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
  // Appends `later`'s writes (and kept accounts) after these, so that
  // committing the result has the effect of committing this batch and then
  // `later`, in one step. A whole-document set makes the earlier writes of
  // its document moot, so they are dropped: a batch that keeps taking
  // write-backs of the same documents stays as small as the documents.
  WriteBatch& Then(WriteBatch later);
  // Takes out every field update of that document; returns how many there were.
  std::size_t RemoveUpdatesOf(const std::string& collection, const std::string& id);
  // True when the batch sets the document whole (created if missing).
  bool SetsWhole(const std::string& collection, const std::string& id) const;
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
