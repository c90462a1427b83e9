#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"
#include "platform/store/store_open_error.h"
#include "platform/store/store_schema.h"

namespace zr {

struct SqliteStoreOptions {
  std::string path;  // the database file
  StoreSchema schema;
  // False: a missing file is StoreOpenProblem::Missing rather than a new store.
  bool createIfMissing = true;
  // PRAGMA quick_check at open, before anything is written: a damaged file
  // is refused (StoreOpenProblem::Damaged) and left as it is.
  bool checkIntegrity = true;
  // How long a write waits for another process holding the file's write lock.
  std::chrono::milliseconds busyTimeout{5000};
  // How often, while listeners exist, the file is checked for commits made by
  // another process.
  std::chrono::milliseconds pollInterval{150};
};

// The embedded store: one SQLite file in WAL mode, one row per document
// holding its JSON, expression indexes on the schema's fields, and rank counts
// kept by triggers in the same transaction as each write. All SQLite work runs
// on one worker thread per store; results are posted to the main-thread queue.
// Two processes (or two stores) may share one file.
class SqliteDocumentStore final : public DocumentStore {
 public:
  // Opens (and checks) the file and prepares the schema. Returns nullptr,
  // with the reason in *error when given, if the file cannot be opened,
  // checked or prepared.
  static std::unique_ptr<SqliteDocumentStore> Open(MainThreadQueue& queue, SqliteStoreOptions options,
                                                   StoreOpenError* error = nullptr);
  // Moves a store file that is not to be used (a damaged one) out of the way
  // with its journal files, keeping them together: "documents.db" becomes
  // "documents.db<suffix>" (and "-wal", "-shm" beside it). The new name, or
  // nothing with the reason in *error. No store may have the file open.
  static std::optional<std::string> MoveFileAside(const std::string& path, const std::string& suffix,
                                                  std::string* error);

  // Finishes the work already asked for (posting its results), then closes.
  ~SqliteDocumentStore() override;

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override;
  void Set(const std::string& collection, const std::string& id, ValueMap document,
           WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  // The record is encoded on the worker thread.
  void SetRecord(const std::string& collection, const std::string& id, RecordDocument document,
                 WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override;
  void Count(CountQuery query, CountCompletion done) override;
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  void ListLocalAccounts(LocalAccountsCompletion done) override;
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override;

  class Worker;

 private:
  SqliteDocumentStore(MainThreadQueue& queue, std::unique_ptr<Worker> worker);

  MainThreadQueue& _queue;
  std::unique_ptr<Worker> _worker;
};

}  // namespace zr
