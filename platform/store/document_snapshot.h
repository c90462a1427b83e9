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
  std::size_t Count() const { return Documents.size(); }
};

}  // namespace zr
