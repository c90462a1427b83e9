#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/document_store.h"
#include "platform/store/sqlite_database.h"
#include "platform/store/store_schema.h"

namespace zr::sqlite_ops {

// The store's operations on one connection. Each checks its names first and
// answers Failed for refused ones without touching the file.

// Creates the tables, triggers and indexes, and registers the counted fields
// (counting a newly registered field's existing rows once).
bool PrepareSchema(SqliteDatabase& db, const StoreSchema& schema, StoreOpenError* error);

struct ReadResult {
  StoreStatus status = StoreStatus::Failed;
  DocumentSnapshot snapshot;
  std::string json;  // the stored text when asked for, empty unless Ok
};
// A stored document that does not decode is Failed (and logged), never NotFound.
ReadResult ReadDocument(SqliteDatabase& db, const std::string& collection, const std::string& id,
                        bool keepText = false);

std::pair<StoreStatus, QuerySnapshot> RunQuery(SqliteDatabase& db, const Query& query);
std::pair<StoreStatus, std::int64_t> Count(SqliteDatabase& db, const CountQuery& query);

// All the batch's writes and local accounts in one transaction, or none of them.
StoreStatus WriteDocuments(SqliteDatabase& db, const WriteBatch& batch);

std::pair<StoreStatus, std::vector<std::string>> ListLocalAccounts(SqliteDatabase& db);
// Replaces one document with text already in stored form; nullopt (a document
// that could not be encoded) is Failed and writes nothing.
StoreStatus WriteDocumentText(SqliteDatabase& db, const std::string& collection, const std::string& id,
                              const std::optional<std::string>& json);

// Read, decide and write under the file's write lock; a busy file is a
// conflict and the attempt is repeated, up to kMaxTransactionAttempts.
TransactionOutcome RunTransaction(SqliteDatabase& db, const std::vector<DocumentRef>& reads,
                                  const TransactionFunction& function);

}  // namespace zr::sqlite_ops
