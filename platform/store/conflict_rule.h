#pragma once

#include <functional>
#include <optional>

#include "platform/store/document_snapshot.h"
#include "platform/store/record.h"
#include "platform/store/store_checks.h"
#include "platform/store/write_batch.h"

namespace zr {

// Decides what a write made on this device becomes when the stored document
// changed elsewhere since this device last saw it (a store that keeps writes
// while offline meets this): given the stored document now (Exists false
// when it is gone) and the write, the write to make instead. It must use only
// what it is given: a store may run it on another thread.
using ConflictRule = std::function<DocumentWrite(const DocumentSnapshot& stored, const DocumentWrite& write)>;

// A rule for documents that hold one record R: both sides are read as R (the
// write as it would land on the stored document), `merge(stored, written)`
// makes the record to set whole, and fields of the stored document the record
// cannot read are kept as stored. A write that cannot be read so goes as it is.
template <StoredRecord R, class Merge>
ConflictRule WholeRecordRule(Merge merge) {
  return [merge](const DocumentSnapshot& stored, const DocumentWrite& write) -> DocumentWrite {
    if (!stored.Exists) return write;
    PreparedWrite landing = PrepareWrite(write, stored.Data);
    if (landing.status != StoreStatus::Ok) return write;
    R before;
    R written;
    const UnreadFields unread = ReadKeepingUnread(stored.Data, before);
    ReadKeepingUnread(landing.document, written);
    std::optional<ValueMap> merged = unread.WriteBackOf(R(merge(before, written)));
    if (!merged) return write;
    return DocumentWrite{DocumentWrite::Kind::Set, write.collection, write.id, std::move(*merged)};
  };
}

}  // namespace zr
