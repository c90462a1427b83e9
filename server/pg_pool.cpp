/*
 * Runs queued database jobs on a fixed set of threads. Submit adds a job under the mutex and wakes
 * one thread; Loop takes the oldest and runs it unlocked with what Usable gives, a connection or
 * nullptr. The mutex guards _jobs and _stopping, while a Worker belongs to its own thread and
 * needs no lock.
 */
#include "server/pg_pool.h"

#include "platform/log.h"

namespace zr::server {
namespace {

// How long a thread that could not connect answers "unavailable" without trying.
constexpr std::chrono::milliseconds kRetryPause{250};

}  // namespace

PgPool::PgPool(std::string conninfo, int threads, std::size_t maxQueued)
    : _conninfo(std::move(conninfo)), _maxQueued(maxQueued), _workers(static_cast<std::size_t>(threads)) {
  // The references stay valid because _workers has its full size before the first thread starts
  // and is not resized.
  for (Worker& worker : _workers) _threads.emplace_back([this, &worker] { Loop(worker); });
}

PgPool::~PgPool() { Stop(); }

void PgPool::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (std::thread& thread : _threads) {
    if (thread.joinable()) thread.join();
  }
}

bool PgPool::Submit(Job job) {
  {
    std::lock_guard lock(_mutex);
    if (_jobs.size() >= _maxQueued || _stopping) return false;
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
  return true;
}

PgConnection* PgPool::Usable(Worker& worker) {
  if (worker.connection != nullptr && worker.connection->StillOpen()) return worker.connection.get();
  worker.connection.reset();
  auto now = std::chrono::steady_clock::now();
  if (now < worker.nextAttempt) return nullptr;
  std::string error;
  worker.connection = PgConnection::Connect(_conninfo, &error);
  if (worker.connection == nullptr) {
    worker.nextAttempt = now + kRetryPause;
    Log("Store server: the database cannot be reached");
  }
  return worker.connection.get();
}

void PgPool::Loop(Worker& worker) {
  Usable(worker);  // connect before the first request needs it
  while (true) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      // An empty queue here means stopping; while jobs remain they are still run, so Stop drains
      // the queue.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    job(Usable(worker));
  }
}

}  // namespace zr::server
