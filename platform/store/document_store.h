#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/document_snapshot.h"
#include "platform/store/listener_handle.h"
#include "platform/store/query.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/write_batch.h"

namespace zr {

// The three things a store result can say. A read that could not be done is
// Failed, never NotFound: only a document that is known to be absent is.
enum class StoreStatus { Ok, NotFound, Failed };

// Get: Ok with the document, NotFound with a snapshot whose Exists is false
// (and whose Id is set), or Failed with an empty snapshot.
using GetCompletion = std::function<void(StoreStatus, const DocumentSnapshot&)>;
// Set, Update, batches: Ok, NotFound (an update of a missing document), Failed.
using WriteCompletion = std::function<void(StoreStatus)>;
// Queries: Ok (possibly with no documents) or Failed.
using QueryCompletion = std::function<void(StoreStatus, const QuerySnapshot&)>;
using CountCompletion = std::function<void(StoreStatus, std::int64_t)>;
// The IDs of the accounts kept on this device, oldest first.
using LocalAccountsCompletion = std::function<void(StoreStatus, const std::vector<std::string>&)>;
// A listener gets Ok with the document, NotFound while it does not exist, and
// Failed when it could not be read (the listener stays registered).
using DocumentListener = std::function<void(StoreStatus, const DocumentSnapshot&)>;

// The document store the game's services use.
//
// Contract for callers:
// - Call on the main thread. Every completion and listener callback runs on
//   the main thread, from the MainThreadQueue the backend was given, never
//   inside the call that started it; each completion is called at most once.
//   A completion may be empty (fire-and-forget writes).
// - Operations take effect in the order they were called.
// - Names: a collection name, document ID or field path that the rules of
//   store_names.h refuse makes the operation Failed; it never reaches storage.
// - A document whose encoded JSON exceeds kMaxDocumentBytes, or nested deeper
//   than kMaxDocumentDepth, or holding text that is not UTF-8, is refused with
//   Failed and nothing of it is written.
// - The MainThreadQueue must outlive the store. Completions of work still
//   pending when the store is destroyed may never be called.
class DocumentStore {
 public:
  virtual ~DocumentStore() = default;

  virtual void Get(const std::string& collection, const std::string& id, GetCompletion done) = 0;
  // Replaces the whole document, creating it if missing.
  virtual void Set(const std::string& collection, const std::string& id, ValueMap document,
                   WriteCompletion done = {}) = 0;
  // Changes named fields of an existing document (NotFound when it is missing).
  virtual void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                      WriteCompletion done = {}) = 0;
  virtual void Commit(WriteBatch batch, WriteCompletion done = {}) = 0;

  virtual void RunQuery(Query query, QueryCompletion done) = 0;
  virtual void Count(CountQuery query, CountCompletion done) = 0;

  // Reads `reads`, calls `function` with the snapshots, and applies the
  // writes it returns atomically with the reads: if another writer changed a
  // read document in between, it runs again, up to kMaxTransactionAttempts.
  virtual void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                              TransactionCompletion done = {}) = 0;
  void RunTransaction(const std::string& collection, const std::string& id, TransactionFunction function,
                      TransactionCompletion done = {}) {
    RunTransaction({DocumentRef{collection, id}}, std::move(function), std::move(done));
  }

  // The accounts kept on this device: every ID a committed batch recorded
  // with WriteBatch::KeepLocalAccount, each once, oldest first. It lets a
  // player whose device lost its pointer to the account ("ACCOUNT_ID")
  // find it again. A store not kept on this device answers Ok with none.
  virtual void ListLocalAccounts(LocalAccountsCompletion done) = 0;

  // Delivers the document at once, then again after each change of it, until
  // the handle is stopped or destroyed. A change made by another process
  // sharing the backend's storage arrives too (within about a second).
  [[nodiscard]] virtual ListenerHandle Listen(const std::string& collection, const std::string& id,
                                              DocumentListener listener) = 0;

  // The number of acknowledged writes still waiting to reach shared storage
  // (a store kept on a server queues them while it cannot be reached):
  // delivered on the main thread now and after each change. A store whose
  // acknowledged writes are already stored never calls it.
  [[nodiscard]] virtual ListenerHandle ListenPendingWrites(std::function<void(std::size_t)> listener) {
    (void)listener;
    return ListenerHandle();
  }
};

}  // namespace zr
