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
// Each network thread is a shard with its own event loop. New connections
// are dealt to the shards in turn and stay on theirs, so nothing of a
// session is shared between threads and no strand or scheduler lock is taken
// per request. (Letting each shard listen on its own would leave the spread
// to the kernel's hash of the addresses, which piles a handful of busy
// connections onto one thread while another idles.) The socket is bound with
// SO_REUSEPORT, so several processes can share one port.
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
  std::vector<boost::asio::io_context*> ShardContexts();

  // Runs the network threads until Stop(); returns when they are done.
  void Run();
  void Stop();

 private:
  struct Shard;
  void Accept();
  void Reject(boost::asio::ip::tcp::socket socket);

  ApiRouter& _router;
  WatchHub& _hub;
  SessionLimits _limits;
  int _maxConnections;
  std::atomic<int> _open{0};
  std::vector<std::unique_ptr<Shard>> _shards;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> _acceptor;  // on the first shard
  std::size_t _nextShard = 0;
};

}  // namespace zr::server
