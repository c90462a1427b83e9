#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/pg_connection.h"

namespace zr::server {

// Database work runs here, off the network threads: a fixed number of
// threads, each with its own connection, taking jobs in the order given.
// A job gets nullptr when the database cannot be reached, at once: a thread
// that just failed to connect does not try again for a short while.
class PgPool {
 public:
  using Job = std::function<void(PgConnection*)>;

  PgPool(std::string conninfo, int threads, std::size_t maxQueued);
  // Runs the jobs already queued, then stops the threads; later jobs are
  // refused. The destructor does it too.
  void Stop();
  ~PgPool();
  PgPool(const PgPool&) = delete;
  PgPool& operator=(const PgPool&) = delete;

  // False when the queue is full (the caller answers 503).
  bool Submit(Job job);

 private:
  struct Worker {
    std::unique_ptr<PgConnection> connection;
    std::chrono::steady_clock::time_point nextAttempt;
  };

  void Loop(Worker& worker);
  PgConnection* Usable(Worker& worker);

  std::string _conninfo;
  std::size_t _maxQueued;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::vector<Worker> _workers;
  std::vector<std::thread> _threads;
};

}  // namespace zr::server
