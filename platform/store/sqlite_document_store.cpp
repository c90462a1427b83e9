#include "platform/store/sqlite_document_store.h"

#include "platform/store/sqlite_operations.h"
#include "platform/store/sqlite_worker.h"

namespace zr {

std::unique_ptr<SqliteDocumentStore> SqliteDocumentStore::Open(MainThreadQueue& queue, SqliteStoreOptions options,
                                                               std::string* error) {
  std::unique_ptr<SqliteDatabase> writer = SqliteDatabase::Open(options.path, options.busyTimeout, error);
  if (writer == nullptr || !sqlite_ops::PrepareSchema(*writer, options.schema, error)) return nullptr;
  std::unique_ptr<SqliteDatabase> reader = SqliteDatabase::Open(options.path, options.busyTimeout, error);
  if (reader == nullptr) return nullptr;
  auto worker = std::make_unique<Worker>(queue, std::move(writer), std::move(reader), options.pollInterval);
  return std::unique_ptr<SqliteDocumentStore>(new SqliteDocumentStore(queue, std::move(worker)));
}

SqliteDocumentStore::SqliteDocumentStore(MainThreadQueue& queue, std::unique_ptr<Worker> worker)
    : _queue(queue), _worker(std::move(worker)) {}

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
  _worker->Enqueue([this, batch = std::move(batch), done = std::move(done)](SqliteDatabase& db) {
    StoreStatus status = sqlite_ops::WriteDocuments(db, batch.Writes());
    if (done) _queue.Post([done, status] { done(status); });
  });
}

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
    _queue.Post([done = std::move(done), status = status, result = std::move(result)] { done(status, result); });
  });
}

void SqliteDocumentStore::Count(CountQuery query, CountCompletion done) {
  _worker->Read([this, query = std::move(query), done = std::move(done)](SqliteDatabase& db) mutable {
    auto [status, count] = sqlite_ops::Count(db, query);
    _queue.Post([done = std::move(done), status = status, count = count] { done(status, count); });
  });
}

void SqliteDocumentStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                         TransactionCompletion done) {
  _worker->Enqueue([this, reads = std::move(reads), function = std::move(function),
                    done = std::move(done)](SqliteDatabase& db) {
    TransactionOutcome outcome = sqlite_ops::RunTransaction(db, reads, function);
    if (done) _queue.Post([done, outcome] { done(outcome); });
  });
}

ListenerHandle SqliteDocumentStore::Listen(const std::string& collection, const std::string& id,
                                           DocumentListener listener) {
  return _worker->AddListener(collection, id, std::move(listener));
}

}  // namespace zr
