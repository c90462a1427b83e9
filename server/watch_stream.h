#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/connection_slot.h"

namespace zr::server {

class WatchHub;

// One snapshot for a watcher: the JSON of the document (or of its absence)
// and its version (0 while it does not exist).
struct WatchEvent {
  static constexpr std::int64_t kFailed = -1;  // the read failed; always sent
  std::int64_t version = 0;
  std::string json;
};

// A document watch on one connection, as server-sent events:
//   event: snapshot / data: {"status":"ok","exists":...,"version":...,"document":...}
//   event: failed   / data: {"status":"failed"}
// A comment line every heartbeat keeps idle proxies and timeouts from closing
// it; a client that takes more than a heartbeat to accept a write is dropped.
// Only the newest pending snapshot is kept: each one is the whole document.
class WatchStream : public std::enable_shared_from_this<WatchStream> {
 public:
  // Its executor is the loop of the shard that accepted the connection.
  using Socket = boost::asio::ip::tcp::socket;

  WatchStream(Socket socket, std::shared_ptr<ConnectionSlot> slot, WatchHub& hub, std::string collection,
              std::string id, std::chrono::milliseconds heartbeat);

  // Sends the response head, registers with the hub (which sends the document now).
  void Start();
  // From any thread.
  void Offer(WatchEvent event);

  const std::string& Collection() const { return _collection; }
  const std::string& Id() const { return _id; }

 private:
  void Accept(WatchEvent event);
  void WriteNext();
  void Send(std::string text);
  void Beat();
  void WaitForClose();
  void Close();

  Socket _socket;
  std::shared_ptr<ConnectionSlot> _slot;
  WatchHub& _hub;
  std::string _collection;
  std::string _id;
  std::chrono::milliseconds _heartbeat;
  boost::asio::steady_timer _timer;
  std::optional<std::int64_t> _lastVersion;
  std::optional<std::string> _pending;
  std::string _writing;
  bool _busy = false;
  bool _stalled = false;
  bool _closed = false;
  char _readBuffer[256];
};

}  // namespace zr::server
