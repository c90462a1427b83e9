#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/api_router.h"
#include "server/http_session.h"
#include "server/watch_hub.h"

namespace zr::server {

// Accepts connections on one address and runs their sessions on a few
// network threads. Past maxConnections a connection gets 503 and is closed.
// The socket is bound with SO_REUSEPORT, so several processes can share one
// port and the kernel spreads connections among them.
class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, ApiRouter& router, WatchHub& hub, SessionLimits limits, int maxConnections);

  // Binds and listens; port 0 picks a free one (see Port()).
  bool Listen(const std::string& address, unsigned short port, std::string* error);
  unsigned short Port() const;
  int OpenConnections() const { return _open.load(); }

  // Runs the network threads until Stop(); returns when they are done.
  void Run(int threads);
  void Stop();

 private:
  void Accept();
  void Reject(boost::asio::ip::tcp::socket socket);

  boost::asio::io_context& _io;
  boost::asio::ip::tcp::acceptor _acceptor;
  ApiRouter& _router;
  WatchHub& _hub;
  SessionLimits _limits;
  int _maxConnections;
  std::atomic<int> _open{0};
};

}  // namespace zr::server
