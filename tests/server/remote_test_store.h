#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"
#include "server_harness.h"

namespace zr::server_test {

// A thin DocumentStore over the server's HTTP API, for tests only: it has no
// offline cache and no queue of pending writes. Requests run one at a time, in
// call order, on a worker thread; results are posted to the queue.
// Transactions read with versions, run the function here, and commit with
// those versions as preconditions, again on a conflict. Each listener holds
// one server-sent-events connection on a thread of its own.
class RemoteTestStore final : public DocumentStore {
 public:
  RemoteTestStore(MainThreadQueue& queue, unsigned short port, std::string authorization);
  ~RemoteTestStore() override;

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override;
  void Set(const std::string& collection, const std::string& id, ValueMap document, WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override;
  void Count(CountQuery query, CountCompletion done) override;
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  // Kept on the server, not on this device: no local accounts.
  void ListLocalAccounts(LocalAccountsCompletion done) override;
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override;

 private:
  using Job = std::function<void(HttpClient&)>;
  class Watch;

  void Enqueue(Job job);
  void WriteOne(const char* method, const std::string& collection, const std::string& id, ValueMap fields,
                WriteCompletion done);
  void Loop();

  MainThreadQueue& _queue;
  unsigned short _port;
  std::string _authorization;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace zr::server_test
