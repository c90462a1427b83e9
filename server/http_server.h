#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/api_router.h"
#include "server/http_session.h"
#include "server/watch_hub.h"

namespace zr::server {

// Accepts connections on one address and runs their sessions on a few
// network threads. Past maxConnections a connection gets 503 and is closed.
//
// Each network thread is a shard: its own event loop and its own listening
// socket, and every connection it accepts stays on it. Nothing of a session
// is then shared between threads, so no strand or scheduler lock is taken
// per request. The sockets are bound with SO_REUSEPORT: the kernel spreads
// new connections over the shards, and over other server processes on the
// same port in the same way.
class HttpServer {
 public:
  HttpServer(ApiRouter& router, WatchHub& hub, SessionLimits limits, int maxConnections, int threads);
  ~HttpServer();

  // Binds and listens; port 0 picks a free one (see Port()).
  bool Listen(const std::string& address, unsigned short port, std::string* error);
  unsigned short Port() const;
  int OpenConnections() const { return _open.load(); }
  // The first shard's loop, which also runs on the thread that calls Run().
  boost::asio::io_context& MainContext();

  // Runs the network threads until Stop(); returns when they are done.
  void Run();
  void Stop();

 private:
  struct Shard;
  void Accept(Shard& shard);
  void Reject(boost::asio::ip::tcp::socket socket);

  ApiRouter& _router;
  WatchHub& _hub;
  SessionLimits _limits;
  int _maxConnections;
  std::atomic<int> _open{0};
  std::vector<std::unique_ptr<Shard>> _shards;
};

}  // namespace zr::server
