#pragma once

#include <chrono>
#include <thread>

#include "platform/engine/main_thread_queue.h"

namespace zr::server_test {

// Drains the queue until `done()` holds or the deadline passes (it only keeps
// a broken server from hanging the run).
template <class Predicate>
bool WaitFor(MainThreadQueue& queue, Predicate done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    queue.Drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace zr::server_test
