/*
 * Runs document operations on a SQLite file as jobs for a worker, which passes each job the
 * database to use. Reads go to the worker's Read, writes and transactions to its Enqueue, and the
 * outcomes are posted to the MainThreadQueue, where the completions run. Jobs reach that queue
 * through `this`, so the store must exist while they run; the posted completions do not use it.
 */
#include "platform/store/sqlite_document_store.h"

#include <filesystem>
#include <system_error>

#include "platform/store/sqlite_operations.h"
#include "platform/store/sqlite_worker.h"

namespace zr {

std::unique_ptr<SqliteDocumentStore> SqliteDocumentStore::Open(MainThreadQueue& queue, SqliteStoreOptions options,
                                                               StoreOpenError* error) {
  SqliteOpenMode mode{options.busyTimeout, options.createIfMissing, options.checkIntegrity};
  // The writer comes first, since only it may create the file and it prepares the schema before
  // the reader is opened.
  std::unique_ptr<SqliteDatabase> writer = SqliteDatabase::Open(options.path, mode, error);
  if (writer == nullptr || !sqlite_ops::PrepareSchema(*writer, options.schema, error)) return nullptr;
  // The file exists and was checked by now.
  std::unique_ptr<SqliteDatabase> reader =
      SqliteDatabase::Open(options.path, SqliteOpenMode{options.busyTimeout, false, false}, error);
  if (reader == nullptr) return nullptr;
  auto worker = std::make_unique<Worker>(queue, std::move(writer), std::move(reader), options.pollInterval);
  return std::unique_ptr<SqliteDocumentStore>(new SqliteDocumentStore(queue, std::move(worker)));
}

// Gives the database and its journals a new name together: "a.db" with the suffix ".old" becomes
// "a.db.old", and "a.db-wal" becomes "a.db.old-wal", the name SQLite looks for beside the moved
// file.
std::optional<std::string> SqliteDocumentStore::MoveFileAside(const std::string& path, const std::string& suffix,
                                                               std::string* error) {
  const std::string aside = path + suffix;
  std::error_code failure;
  // A rename can silently replace an existing file, so a taken name is made a failure here. If the
  // existence test itself fails, its error also stops the rename.
  if (std::filesystem::exists(aside, failure)) failure = std::make_error_code(std::errc::file_exists);
  if (!failure) std::filesystem::rename(path, aside, failure);
  if (failure) {
    if (error != nullptr) *error = failure.message();
    return std::nullopt;
  }
  // A journal left behind would be replayed into a new file of the old name,
  // so the file goes back when its journal cannot follow.
  for (const char* journal : {"-wal", "-shm"}) {
    // A missing journal is normal, as SQLite removes both when the last connection closes cleanly,
    // so this test has an error code of its own.
    std::error_code missing;
    if (!std::filesystem::exists(path + journal, missing)) continue;
    std::filesystem::rename(path + journal, aside + journal, failure);
    if (failure) {
      // A separate code keeps `failure` on the journal's error, which is the one the caller gets.
      std::error_code ignored;
      std::filesystem::rename(aside, path, ignored);
      if (error != nullptr) *error = failure.message();
      return std::nullopt;
    }
  }
  return aside;
}

SqliteDocumentStore::SqliteDocumentStore(MainThreadQueue& queue, std::unique_ptr<Worker> worker)
    : _queue(queue), _worker(std::move(worker)) {}

// Destroying the unique_ptr needs the full Worker type, so the destructor is defined here and not
// in the header.
SqliteDocumentStore::~SqliteDocumentStore() = default;

void SqliteDocumentStore::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  // Each read job runs once, so it hands its completion on rather than copy it.
  _worker->Read([this, collection, id, done = std::move(done)](SqliteDatabase& db) mutable {
    sqlite_ops::ReadResult read = sqlite_ops::ReadDocument(db, collection, id);
    _queue.Post([done = std::move(done), status = read.status, snapshot = std::move(read.snapshot)] {
      done(status, snapshot);
    });
  });
}

void SqliteDocumentStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                              WriteCompletion done) {
  WriteBatch batch;
  batch.Set(collection, id, std::move(document));
  Commit(std::move(batch), std::move(done));
}

void SqliteDocumentStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                                 WriteCompletion done) {
  WriteBatch batch;
  batch.Update(collection, id, std::move(fields));
  Commit(std::move(batch), std::move(done));
}

void SqliteDocumentStore::Commit(WriteBatch batch, WriteCompletion done) {
  // Unlike the read jobs, this one leaves its captures as they are: the batch is not moved out and
  // `done` is copied, so running it again would start from the same writes.
  _worker->Enqueue([this, batch = std::move(batch), done = std::move(done)](SqliteDatabase& db) {
    StoreStatus status = sqlite_ops::WriteDocuments(db, batch);
    // A write may come without a completion, and calling an empty std::function throws, so nothing
    // is posted then.
    if (done) _queue.Post([done, status] { done(status); });
  });
}

// Writes the record's JSON text directly instead of building a WriteBatch, but is enqueued like
// any Commit.
void SqliteDocumentStore::SetRecord(const std::string& collection, const std::string& id, RecordDocument document,
                                    WriteCompletion done) {
  _worker->Enqueue([this, collection, id, document = std::move(document), done = std::move(done)](SqliteDatabase& db) {
    StoreStatus status = sqlite_ops::WriteDocumentText(db, collection, id, document.Json());
    if (done) _queue.Post([done, status] { done(status); });
  });
}

void SqliteDocumentStore::RunQuery(Query query, QueryCompletion done) {
  _worker->Read([this, query = std::move(query), done = std::move(done)](SqliteDatabase& db) mutable {
    auto [status, result] = sqlite_ops::RunQuery(db, query);
    // The names are captured as `status = status` because structured bindings cannot be captured
    // plainly before C++20.
    _queue.Post([done = std::move(done), status = status, result = std::move(result)] { done(status, result); });
  });
}

void SqliteDocumentStore::Count(CountQuery query, CountCompletion done) {
  _worker->Read([this, query = std::move(query), done = std::move(done)](SqliteDatabase& db) mutable {
    auto [status, count] = sqlite_ops::Count(db, query);
    _queue.Post([done = std::move(done), status = status, count = count] { done(status, count); });
  });
}

// The function moves into the enqueued job with the reads, so whatever it refers to must outlive
// this call. Only the outcome comes back through the queue.
void SqliteDocumentStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                         TransactionCompletion done) {
  _worker->Enqueue([this, reads = std::move(reads), function = std::move(function),
                    done = std::move(done)](SqliteDatabase& db) {
    TransactionOutcome outcome = sqlite_ops::RunTransaction(db, reads, function);
    if (done) _queue.Post([done, outcome] { done(outcome); });
  });
}

void SqliteDocumentStore::ListLocalAccounts(LocalAccountsCompletion done) {
  _worker->Read([this, done = std::move(done)](SqliteDatabase& db) {
    auto [status, ids] = sqlite_ops::ListLocalAccounts(db);
    _queue.Post([done, status = status, ids = std::move(ids)] { done(status, ids); });
  });
}

// Registration goes straight to the worker, which supplies the handle; no read or write job is
// made here.
ListenerHandle SqliteDocumentStore::Listen(const std::string& collection, const std::string& id,
                                           DocumentListener listener) {
  return _worker->AddListener(collection, id, std::move(listener));
}

}  // namespace zr
