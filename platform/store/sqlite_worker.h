#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_database.h"
#include "platform/store/sqlite_document_store.h"

namespace zr {

// Runs the SQLite store's work. Writes, transactions and listener reads run in
// call order on one worker thread with its own connection. A read asked for
// while that thread has nothing queued runs at once on the caller's (main)
// thread with a second connection: WAL readers never wait for a writer, and
// with nothing queued the read already sees every earlier write, so call order
// is kept without a thread hand-off.
class SqliteDocumentStore::Worker {
 public:
  using Job = std::function<void(SqliteDatabase&)>;

  Worker(MainThreadQueue& queue, std::unique_ptr<SqliteDatabase> writer, std::unique_ptr<SqliteDatabase> reader,
         std::chrono::milliseconds pollInterval);
  // Runs what is queued, then stops the thread.
  ~Worker();

  void Enqueue(Job job);
  // Runs `job` at once when nothing is queued, else queues it; a job run at
  // once is never wrapped in a Job, so a read costs no allocation for it.
  template <class ReadJob>
  void Read(ReadJob job) {
    if (NothingPending()) {
      job(*_reader);
      return;
    }
    Enqueue(std::move(job));
  }
  ListenerHandle AddListener(std::string collection, std::string id, DocumentListener listener);

 private:
  struct Listener;
  struct Shared;

  bool NothingPending() const;
  void Loop();
  void RefreshListeners(SqliteDatabase& db);
  void Deliver(const std::shared_ptr<Listener>& listener, SqliteDatabase& db);
  bool PollDueLocked(std::unique_lock<std::mutex>& lock);

  MainThreadQueue& _queue;
  std::unique_ptr<SqliteDatabase> _writer;
  std::unique_ptr<SqliteDatabase> _reader;
  std::chrono::milliseconds _pollInterval;
  std::shared_ptr<Shared> _shared;
  std::optional<std::int64_t> _dataVersion;
  std::thread _thread;
};

}  // namespace zr
