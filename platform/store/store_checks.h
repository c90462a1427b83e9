#pragma once

#include <optional>
#include <string>

#include "platform/store/document_store.h"

namespace zr {

// The checks every backend makes before touching storage, kept in one place so
// that all backends refuse exactly the same requests.

bool IsValidDocumentRef(const std::string& collection, const std::string& id);
bool IsValidQuery(const Query& query);
bool IsValidCountQuery(const CountQuery& query);
// A write with valid names and, for updates, valid field paths.
bool IsValidWrite(const DocumentWrite& write);
// Every write valid, and every local account a valid document ID.
bool IsValidBatch(const WriteBatch& batch);

// The document a write leaves behind, given the stored one (nullopt when it
// does not exist): Ok with the new document and its JSON, NotFound for an
// update of a missing document, Failed when the result is refused (too large,
// too deep, text that is not UTF-8).
struct PreparedWrite {
  StoreStatus status = StoreStatus::Failed;
  ValueMap document;
  std::string json;
};
PreparedWrite PrepareWrite(const DocumentWrite& write, std::optional<ValueMap> stored);

// The same for a backend that keeps only the text: the document is not kept,
// and a Set is encoded without copying it.
struct EncodedWrite {
  StoreStatus status = StoreStatus::Failed;
  std::string json;
};
EncodedWrite EncodeWrite(const DocumentWrite& write, std::optional<ValueMap> stored);

}  // namespace zr
