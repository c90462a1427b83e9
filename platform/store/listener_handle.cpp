/*
 * Ends a registration at most once: the stored function leaves the handle before it is called.
 */
#include "platform/store/listener_handle.h"

namespace zr {

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept {
  if (this != &other) {
    // The old registration ends before the new one is taken over, so one handle never holds two.
    Stop();
    _stop = std::move(other._stop);
    other._stop = nullptr;
  }
  return *this;
}

void ListenerHandle::Stop() {
  if (!_stop) return;
  auto stop = std::move(_stop);
  _stop = nullptr;
  stop();
}

}  // namespace zr
