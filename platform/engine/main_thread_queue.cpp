/*
 * Passes work between threads under a mutex held only while the list or hook is touched. Posted
 * work and the wake hook run unlocked, so either may call Post without deadlock.
 */
#include "platform/engine/main_thread_queue.h"

#include <utility>

namespace zr {

void MainThreadQueue::Post(std::function<void()> work) {
  std::function<void()> wake;
  {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
    // Copied so SetWakeHook can replace the hook meanwhile.
    wake = _wake;
  }
  if (wake) wake();
}

void MainThreadQueue::SetWakeHook(std::function<void()> wake) {
  std::lock_guard lock(_mutex);
  _wake = std::move(wake);
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_pending);
  }
  for (auto& work : batch) work();
  return batch.size();
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(_mutex);
  return _pending.empty();
}

}  // namespace zr
