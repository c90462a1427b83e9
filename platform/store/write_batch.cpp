#include "platform/store/write_batch.h"

namespace zr {

WriteBatch& WriteBatch::Set(std::string collection, std::string id, ValueMap document) {
  _writes.push_back({DocumentWrite::Kind::Set, std::move(collection), std::move(id), std::move(document)});
  return *this;
}

WriteBatch& WriteBatch::Update(std::string collection, std::string id, FieldUpdates fields) {
  _writes.push_back({DocumentWrite::Kind::Update, std::move(collection), std::move(id), std::move(fields)});
  return *this;
}

WriteBatch& WriteBatch::KeepLocalAccount(std::string id) {
  _localAccounts.push_back(std::move(id));
  return *this;
}

}  // namespace zr
