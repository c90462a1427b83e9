/*
 * Turns the calls of the document store into jobs for one worker, which does the network and
 * SQLite work in call order. Open builds the cache first, then the worker around it, then the
 * store that owns the worker. Most methods only move their arguments into a job; credentials,
 * conflict rules and pending-write listeners go to the worker directly. Listen is the exception:
 * it starts a watch of its own, which comes back to the worker through a gate when it needs the
 * cached document.
 */
#include "platform/store/remote/remote_document_store.h"

#include "platform/store/remote/remote_store_worker.h"
#include "platform/store/remote/remote_watch.h"

namespace zr {

// Lets listener threads reach the worker only while the store exists.
struct RemoteDocumentStore::WorkerGate {
  std::mutex mutex;
  Worker* worker = nullptr;
};

std::unique_ptr<RemoteDocumentStore> RemoteDocumentStore::Open(MainThreadQueue& queue, RemoteStoreOptions options,
                                                               StoreOpenError* error) {
  std::unique_ptr<OfflineCache> cache = OfflineCache::Open(options.cachePath, error);
  if (cache == nullptr) return nullptr;
  auto worker = std::make_unique<Worker>(queue, std::move(options), std::move(cache));
  return std::unique_ptr<RemoteDocumentStore>(new RemoteDocumentStore(queue, std::move(worker)));
}

RemoteDocumentStore::RemoteDocumentStore(MainThreadQueue& queue, std::unique_ptr<Worker> worker)
    : _queue(queue), _worker(std::move(worker)), _gate(std::make_shared<WorkerGate>()) {
  _gate->worker = _worker.get();
}

RemoteDocumentStore::~RemoteDocumentStore() {
  // Waits for an offline callback that is just enqueuing, then shuts the gate to later ones. The
  // lock is released before the members are destroyed; the worker's destructor then finishes its
  // jobs and joins its thread, so the raw worker pointers held by those jobs stay valid.
  std::lock_guard lock(_gate->mutex);
  _gate->worker = nullptr;
}

void RemoteDocumentStore::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  _worker->Enqueue([worker = _worker.get(), collection, id, done = std::move(done)]() mutable {
    worker->Get(collection, id, std::move(done));
  });
}

void RemoteDocumentStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                              WriteCompletion done) {
  // Set and Update are batches of one write, so they share the validation, the queue and the local
  // copy with Commit.
  Commit(std::move(WriteBatch().Set(collection, id, std::move(document))), std::move(done));
}

void RemoteDocumentStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                                 WriteCompletion done) {
  Commit(std::move(WriteBatch().Update(collection, id, std::move(fields))), std::move(done));
}

void RemoteDocumentStore::Commit(WriteBatch batch, WriteCompletion done) {
  _worker->Enqueue([worker = _worker.get(), batch = std::move(batch), done = std::move(done)]() mutable {
    worker->Write(batch.Writes(), batch.LocalAccounts(), std::move(done));
  });
}

void RemoteDocumentStore::RunQuery(Query query, QueryCompletion done) {
  _worker->Enqueue([worker = _worker.get(), query = std::move(query), done = std::move(done)]() mutable {
    worker->Query(query, std::move(done));
  });
}

void RemoteDocumentStore::Count(CountQuery query, CountCompletion done) {
  _worker->Enqueue([worker = _worker.get(), query = std::move(query), done = std::move(done)]() mutable {
    worker->Count(query, std::move(done));
  });
}

void RemoteDocumentStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                         TransactionCompletion done) {
  _worker->Enqueue([worker = _worker.get(), reads = std::move(reads), function = std::move(function),
                    done = std::move(done)]() mutable { worker->Transact(reads, function, std::move(done)); });
}

void RemoteDocumentStore::ListLocalAccounts(LocalAccountsCompletion done) {
  _worker->Enqueue([worker = _worker.get(), done = std::move(done)]() mutable {
    worker->LocalAccounts(std::move(done));
  });
}

ListenerHandle RemoteDocumentStore::Listen(const std::string& collection, const std::string& id,
                                           DocumentListener listener) {
  // The target takes the authorization as it is at this call.
  RemoteWatch::Target target{_worker->Options().server, _worker->Authorization(), collection, id};
  // Only a weak reference to the gate: a watch may outlive the store and then finds either no gate
  // or a null worker, and delivers nothing.
  auto offline = [gate = std::weak_ptr<WorkerGate>(_gate), collection, id](DocumentListener deliver) {
    std::shared_ptr<WorkerGate> alive = gate.lock();
    if (alive == nullptr) return;
    // Held while enqueuing, so the destructor cannot pass in between. The lock is declared after
    // alive and therefore released first, while the mutex surely still exists.
    std::lock_guard lock(alive->mutex);
    if (alive->worker == nullptr) return;
    alive->worker->Enqueue([worker = alive->worker, collection, id, deliver = std::move(deliver)] {
      worker->Cached(collection, id, deliver);
    });
  };
  auto watch = std::make_shared<RemoteWatch>(_queue, std::move(target), std::move(listener), std::move(offline));
  return ListenerHandle([watch] { watch->Stop(); });
}

void RemoteDocumentStore::SetCredentials(std::string accountId, std::string authorization) {
  // Takes effect at once and not in job order: the worker reads the authorization when it sends,
  // so jobs already waiting use the new one too.
  _worker->SetCredentials(std::move(accountId), std::move(authorization));
}

void RemoteDocumentStore::SetConflictRule(const std::string& collection, ConflictRule rule) {
  _worker->Rules().Register(collection, std::move(rule));
}

ListenerHandle RemoteDocumentStore::ListenPendingWrites(std::function<void(std::size_t)> listener) {
  // Belongs on the main thread, because the worker's listener map is changed right here, without a
  // lock.
  return _worker->AddPendingListener(std::move(listener));
}

void RemoteDocumentStore::Request(std::string method, std::string target, std::string body,
                                  std::function<void(const HttpReply&)> done) {
  // The callback runs inside the job and is not posted, so what it changes, such as new
  // credentials, holds before the next job starts.
  _worker->Enqueue([worker = _worker.get(), method = std::move(method), target = std::move(target),
                    body = std::move(body), done = std::move(done)] { done(worker->Request(method, target, body)); });
}

void RemoteDocumentStore::SendQueuedNow(std::function<void(std::size_t)> done) {
  _worker->Enqueue([worker = _worker.get(), done = std::move(done)]() mutable { worker->SendNow(std::move(done)); });
}

}  // namespace zr
