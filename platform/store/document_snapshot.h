#pragma once

#include <string>
#include <string_view>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace zr {

// One document as read: its ID, whether it exists, and its fields (empty when
// it does not exist).
struct DocumentSnapshot {
  std::string Id;
  bool Exists = false;
  ValueMap Data;
  // Answered from this device's copy because the store's server could not be reached.
  bool FromCache = false;

  // Field paths may be dotted ("Auth.FacebookID") to reach into nested maps.
  bool HasField(std::string_view path) const;
  // The value at `path`, or nullptr when it is absent.
  const Value* FieldValue(std::string_view path) const;

  template <StoredRecord R>
  R ToRecord() const {
    return RecordFromMap<R>(Data);
  }
};

// The documents of a query, in query order.
struct QuerySnapshot {
  std::vector<DocumentSnapshot> Documents;
  // The answer this device kept from the same query, the server being unreachable.
  bool FromCache = false;
  std::size_t Count() const { return Documents.size(); }
};

}  // namespace zr
