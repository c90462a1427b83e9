#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"
#include "platform/store/remote/conflict_rules.h"
#include "platform/store/remote/http_client.h"
#include "platform/store/store_open_error.h"

namespace zr {

struct RemoteStoreOptions {
  ServerAddress server;
  // The local SQLite file of the offline cache and the queue of writes.
  std::string cachePath;
  // The Authorization header ("Bearer <device secret>"); may be set later.
  std::string authorization;
  // The account the secret belongs to, when it is a player's.
  std::string accountId;
  // One request's bound; an unreachable server costs a request this long.
  std::chrono::milliseconds requestTimeout{5000};
  // After a request finds the server unreachable, the store answers from the
  // cache without asking again for this long, doubling up to the longest.
  std::chrono::milliseconds retryFirst{250};
  std::chrono::milliseconds retryLongest{8000};
};

// The document store on the store server, over its HTTP/1.1 JSON API, with
// an offline cache and a durable queue of writes in a local SQLite file.
//
// - A write is done (Ok) once it is committed to the local queue. The queue
//   goes to the server in order, each commit carrying the versions this
//   device last saw as preconditions. When the server's document changed in
//   between, the collection's ConflictRule makes the write to send instead.
//   A write the server keeps refusing (access, names) is dropped and logged.
// - A read asks the server once the queue before it has gone; when the server
//   cannot be reached it answers from the cache, marked FromCache, and a
//   document this device never saw is Failed. Queries answer offline from the
//   cached answer of the same query.
// - Transactions need the server: Failed at once when it cannot be reached.
//   A transaction on another player's friends list is the server's append of
//   the caller's own entry (the only write the server allows on that list).
// - Each listener holds a server-sent-events stream; after a reconnect the
//   server sends the document as it is, so no change is missed.
// All network and SQLite work runs on a worker thread (listeners on one
// thread each); results reach the main thread through the MainThreadQueue.
class RemoteDocumentStore final : public DocumentStore {
 public:
  static std::unique_ptr<RemoteDocumentStore> Open(MainThreadQueue& queue, RemoteStoreOptions options,
                                                   StoreOpenError* error = nullptr);
  // Finishes the work already asked for, then closes; queued writes stay in the file.
  ~RemoteDocumentStore() override;

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override;
  void Set(const std::string& collection, const std::string& id, ValueMap document,
           WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override;
  void Count(CountQuery query, CountCompletion done) override;
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  void ListLocalAccounts(LocalAccountsCompletion done) override;
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override;

  // The credentials of later requests (after an account is made or signed in).
  void SetCredentials(std::string accountId, std::string authorization);
  // Registers the conflict rule of a collection; call before writing to it.
  void SetConflictRule(const std::string& collection, ConflictRule rule);
  // Gets the number of writes waiting for the server now and after each change.
  [[nodiscard]] ListenerHandle ListenPendingWrites(std::function<void(std::size_t)> listener) override;
  // Tries the queue at once, whatever the retry delay; `done(left)` tells how
  // many writes are still waiting afterwards.
  void SendQueuedNow(std::function<void(std::size_t)> done = {});

  // One request of the server's other operations (accounts), in order with
  // the store's own and with its credentials; `done` runs on the worker thread.
  void Request(std::string method, std::string target, std::string body, std::function<void(const HttpReply&)> done);

  class Worker;

 private:
  struct WorkerGate;
  RemoteDocumentStore(MainThreadQueue& queue, std::unique_ptr<Worker> worker);

  MainThreadQueue& _queue;
  std::unique_ptr<Worker> _worker;
  std::shared_ptr<WorkerGate> _gate;
};

}  // namespace zr
