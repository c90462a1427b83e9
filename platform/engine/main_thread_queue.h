#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace zr {

// Work posted from any thread, run later on the main thread by the frame loop.
// Completions of store reads, listener snapshots and outside services arrive
// through here, so game code never sees another thread.
//
// Post may be called from any thread at any time. Drain must be called on the
// main thread only; it runs what was posted before the call, in posting order.
// Work posted while draining runs at the next Drain, so a completion that posts
// again cannot starve the frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);

  // Runs the pending work; returns how many items ran.
  std::size_t Drain();

  bool Empty() const;

  // Called, on the posting thread, after each Post: a front-end that sleeps
  // while idle wakes its loop here, so work posted from another thread never
  // waits for a timer. It must be safe to call from any thread; empty
  // removes it.
  void SetWakeHook(std::function<void()> wake);

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _pending;
  std::function<void()> _wake;
};

}  // namespace zr
