#pragma once

#include <functional>

namespace zr {

// The registration of a document listener. Stop() (or destroying the handle)
// ends it: from then on no snapshot reaches the listener, not even one already
// on its way to the main thread. Movable, not copyable. Stop on the main thread.
class ListenerHandle {
 public:
  ListenerHandle() = default;
  explicit ListenerHandle(std::function<void()> stop) : _stop(std::move(stop)) {}
  ~ListenerHandle() { Stop(); }
  ListenerHandle(ListenerHandle&& other) noexcept : _stop(std::move(other._stop)) { other._stop = nullptr; }
  ListenerHandle& operator=(ListenerHandle&& other) noexcept;
  ListenerHandle(const ListenerHandle&) = delete;
  ListenerHandle& operator=(const ListenerHandle&) = delete;

  void Stop();
  bool Active() const { return static_cast<bool>(_stop); }

 private:
  std::function<void()> _stop;
};

}  // namespace zr
