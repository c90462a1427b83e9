#pragma once

#include <atomic>
#include <memory>

namespace zr::server {

// One of the server's connection places, given back when the last owner of
// the connection (its session, then possibly its watch stream) lets go.
class ConnectionSlot {
 public:
  explicit ConnectionSlot(std::atomic<int>& open) : _open(open) { ++_open; }
  ~ConnectionSlot() { --_open; }
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;

 private:
  std::atomic<int>& _open;
};

}  // namespace zr::server
