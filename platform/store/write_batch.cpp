/*
 * Collects document writes in call order, with account IDs in a second list, and checks neither
 * here. The order has meaning, because an Update can change what an earlier Set of the same
 * document wrote. The building calls return the batch itself, so they can be chained.
 */
#include "platform/store/write_batch.h"

#include <algorithm>

namespace zr {

WriteBatch& WriteBatch::Set(std::string collection, std::string id, ValueMap document) {
  _writes.push_back({DocumentWrite::Kind::Set, std::move(collection), std::move(id), std::move(document)});
  return *this;
}

WriteBatch& WriteBatch::Update(std::string collection, std::string id, FieldUpdates fields) {
  _writes.push_back({DocumentWrite::Kind::Update, std::move(collection), std::move(id), std::move(fields)});
  return *this;
}

WriteBatch& WriteBatch::Then(WriteBatch later) {
  for (DocumentWrite& write : later._writes) {
    // Only a Set drops earlier writes; an Update changes some fields and still needs what came
    // before. [Set A, Update A, Update B] then [Set A] becomes [Update B, Set A].
    if (write.kind == DocumentWrite::Kind::Set) {
      std::erase_if(_writes, [&](const DocumentWrite& earlier) {
        return earlier.collection == write.collection && earlier.id == write.id;
      });
    }
    _writes.push_back(std::move(write));
  }
  // An ID already in the list is appended again.
  for (std::string& id : later._localAccounts) _localAccounts.push_back(std::move(id));
  return *this;
}

std::size_t WriteBatch::RemoveUpdatesOf(const std::string& collection, const std::string& id) {
  // A Set of the same document stays, so SetsWhole gives the same answer afterwards.
  return std::erase_if(_writes, [&](const DocumentWrite& write) {
    return write.kind == DocumentWrite::Kind::Update && write.collection == collection && write.id == id;
  });
}

bool WriteBatch::SetsWhole(const std::string& collection, const std::string& id) const {
  return std::any_of(_writes.begin(), _writes.end(), [&](const DocumentWrite& write) {
    return write.kind == DocumentWrite::Kind::Set && write.collection == collection && write.id == id;
  });
}

WriteBatch& WriteBatch::KeepLocalAccount(std::string id) {
  _localAccounts.push_back(std::move(id));
  return *this;
}

}  // namespace zr
