/*
 * Carries out store work on one thread while other threads add to a queue. A job enters through
 * Enqueue, is taken by Loop, runs on the writer connection and is followed by a pass over the
 * listeners, whose changed documents go to the main-thread queue as callbacks. The job queue, the
 * listener list and the stop flag are guarded by one mutex, which is not held while a job or a
 * document read runs. A separate atomic count tells Read whether it may bypass the queue.
 */
#include "platform/store/sqlite_worker.h"

#include <algorithm>

#include "platform/store/sqlite_operations.h"

namespace zr {

struct SqliteDocumentStore::Worker::Listener {
  std::string collection;
  std::string id;
  DocumentListener callback;
  std::shared_ptr<std::atomic<bool>> active = std::make_shared<std::atomic<bool>>(true);
  std::optional<std::string> lastState;  // touched on the worker thread only
};

// State the thread, the main thread and listener handles share.
struct SqliteDocumentStore::Worker::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::vector<std::shared_ptr<Listener>> listeners;
  bool stopping = false;
  // Jobs queued and not yet finished; reads run inline only when it is 0.
  std::atomic<int> pending{0};
};

// The thread starts last because Loop uses the other members at once. Reading the data version
// before that gives the polls a baseline, and leaves the writer connection to the worker thread
// from then on.
SqliteDocumentStore::Worker::Worker(MainThreadQueue& queue, std::unique_ptr<SqliteDatabase> writer,
                                    std::unique_ptr<SqliteDatabase> reader, std::chrono::milliseconds pollInterval)
    : _queue(queue),
      _writer(std::move(writer)),
      _reader(std::move(reader)),
      _pollInterval(pollInterval),
      _shared(std::make_shared<Shared>()) {
  _dataVersion = _writer->DataVersion();
  _thread = std::thread([this] { Loop(); });
}

SqliteDocumentStore::Worker::~Worker() {
  {
    std::lock_guard lock(_shared->mutex);
    _shared->stopping = true;
    // Callbacks already posted but not yet run see this flag and do nothing, while queued jobs
    // still run before the join returns.
    for (auto& listener : _shared->listeners) *listener->active = false;
  }
  _shared->wake.notify_one();
  _thread.join();
}

void SqliteDocumentStore::Worker::Enqueue(Job job) {
  // Counted before the job becomes visible; otherwise the worker could finish it first and take
  // the count below zero.
  _shared->pending.fetch_add(1);
  {
    std::lock_guard lock(_shared->mutex);
    _shared->jobs.push_back(std::move(job));
  }
  _shared->wake.notify_one();
}

bool SqliteDocumentStore::Worker::NothingPending() const { return _shared->pending.load() == 0; }

// Returns true only when the interval passes with no job and no stop request. Without listeners
// there is nothing to poll for, so it sleeps until woken. The lock is held again on return.
bool SqliteDocumentStore::Worker::PollDueLocked(std::unique_lock<std::mutex>& lock) {
  if (_shared->listeners.empty()) {
    _shared->wake.wait(lock, [&] { return _shared->stopping || !_shared->jobs.empty(); });
    return false;
  }
  return !_shared->wake.wait_for(lock, _pollInterval, [&] { return _shared->stopping || !_shared->jobs.empty(); });
}

void SqliteDocumentStore::Worker::Loop() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(_shared->mutex);
      bool pollDue = _shared->jobs.empty() && PollDueLocked(lock);
      if (pollDue) {
        // The version check and the refresh read the database, so callers of Enqueue must not wait
        // on the mutex meanwhile.
        lock.unlock();
        // Another process (or store) committed to the file since the last look.
        std::optional<std::int64_t> version = _writer->DataVersion();
        if (version != _dataVersion) {
          _dataVersion = version;
          RefreshListeners(*_writer);
        }
        continue;
      }
      if (_shared->jobs.empty()) return;  // stopping, and nothing left to do
      job = std::move(_shared->jobs.front());
      _shared->jobs.pop_front();
    }
    job(*_writer);
    RefreshListeners(*_writer);
    // Lowered only after the refresh, so a count of zero also means the worker has left the writer
    // connection and posted that job's changes.
    _shared->pending.fetch_sub(1);
  }
}

void SqliteDocumentStore::Worker::RefreshListeners(SqliteDatabase& db) {
  std::vector<std::shared_ptr<Listener>> listeners;
  {
    std::lock_guard lock(_shared->mutex);
    // Reads go through this copy without the mutex; the shared pointers keep a listener alive if
    // its handle removes it meanwhile.
    listeners = _shared->listeners;
  }
  for (const auto& listener : listeners) {
    // An empty lastState means the first delivery is still queued, and skipping it here keeps that
    // snapshot in call order.
    if (*listener->active && listener->lastState) Deliver(listener, db);
  }
}

// Sends the listener its document when it differs from what it last got.
void SqliteDocumentStore::Worker::Deliver(const std::shared_ptr<Listener>& listener, SqliteDatabase& db) {
  sqlite_ops::ReadResult read = sqlite_ops::ReadDocument(db, listener->collection, listener->id, true);
  // The status is part of the compared text, so deleting a document whose JSON is {} changes "ok
  // {}" to "missing" and is reported. Repeated failures compare equal and are reported once.
  std::string state = read.status == StoreStatus::Ok ? "ok " + read.json
                      : read.status == StoreStatus::NotFound ? "missing"
                                                             : "failed";
  if (listener->lastState == state) return;
  listener->lastState = std::move(state);
  // The task takes its own copies and needs neither the listener nor the worker. The flag is
  // tested when the task runs, since the handle may have cancelled in between.
  _queue.Post([active = listener->active, callback = listener->callback, status = read.status,
               snapshot = std::move(read.snapshot)] {
    if (*active) callback(status, snapshot);
  });
}

ListenerHandle SqliteDocumentStore::Worker::AddListener(std::string collection, std::string id,
                                                        DocumentListener callback) {
  auto listener = std::make_shared<Listener>();
  listener->collection = std::move(collection);
  listener->id = std::move(id);
  listener->callback = std::move(callback);
  {
    std::lock_guard lock(_shared->mutex);
    _shared->listeners.push_back(listener);
  }
  // The first snapshot comes after the work already asked for.
  Enqueue([this, listener](SqliteDatabase& db) {
    if (*listener->active) Deliver(listener, db);
  });
  // The handle may outlive the worker, so it holds the shared state weakly and removes the
  // listener only if that state still exists.
  return ListenerHandle([shared = std::weak_ptr<Shared>(_shared), listener] {
    *listener->active = false;
    if (auto alive = shared.lock()) {
      std::lock_guard lock(alive->mutex);
      std::erase(alive->listeners, listener);
    }
  });
}

}  // namespace zr
