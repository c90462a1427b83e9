/*
 * Deals accepted connections out to event loops, one loop per thread, and caps how many are open
 * at once. The acceptor lives on the first loop, and its handler either starts a session on the
 * next loop in turn or sends a fixed 503. Listen must succeed before Run, which blocks its caller
 * until Stop has ended every loop. The open count is the one piece of connection state the threads
 * share, so it is atomic.
 */
#include "server/http_server.h"

#include <sys/socket.h>

#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/write.hpp>

#include "server/connection_slot.h"

namespace zr::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Built once and kept for the life of the process, so pending writes can point into it without a
// copy.
const std::string& TooMany() {
  static const std::string body = "{\"status\":\"busy\",\"error\":\"too many connections; try again\"}";
  static const std::string response =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
      "Connection: close\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  return response;
}

// Both options must be set before bind to have effect. The first failure stays in code and skips
// the remaining steps.
void Bind(tcp::acceptor& acceptor, const tcp::endpoint& endpoint, boost::system::error_code& code) {
  acceptor.open(endpoint.protocol(), code);
  if (!code) acceptor.set_option(asio::socket_base::reuse_address(true), code);
  if (!code) {
    int on = 1;
    if (setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) {
      code = boost::system::error_code(errno, boost::system::system_category());
    }
  }
  if (!code) acceptor.bind(endpoint, code);
  if (!code) acceptor.listen(asio::socket_base::max_listen_connections, code);
}

}  // namespace

struct HttpServer::Shard {
  // Run by one thread only, which lets asio take its single-thread shortcuts.
  asio::io_context io{1};
  // Keeps the loop running while it has no connection yet.
  asio::executor_work_guard<asio::io_context::executor_type> idle = asio::make_work_guard(io);
};

// A thread count of zero or less still gives one shard, so front() is always valid.
HttpServer::HttpServer(ApiRouter& router, WatchHub& hub, SessionLimits limits, int maxConnections, int threads)
    : _router(router), _hub(hub), _limits(limits), _maxConnections(maxConnections) {
  for (int i = 0; i < std::max(1, threads); ++i) _shards.push_back(std::make_unique<Shard>());
  _acceptor = std::make_unique<tcp::acceptor>(_shards.front()->io);
}

// Defined here because destroying the shards needs the complete Shard type, which the header only
// declares.
HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& address, unsigned short port, std::string* error) {
  boost::system::error_code code;
  tcp::endpoint endpoint(asio::ip::make_address(address, code), port);
  if (!code) Bind(*_acceptor, endpoint, code);
  if (code) {
    if (error != nullptr) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + code.message();
    return false;
  }
  Accept();
  return true;
}

// Asks the socket itself, so after listening on port 0 it gives the port the system picked.
unsigned short HttpServer::Port() const {
  boost::system::error_code ignored;
  return _acceptor->local_endpoint(ignored).port();
}

asio::io_context& HttpServer::MainContext() { return _shards.front()->io; }

std::vector<asio::io_context*> HttpServer::ShardContexts() {
  std::vector<asio::io_context*> contexts;
  for (auto& shard : _shards) contexts.push_back(&shard->io);
  return contexts;
}

void HttpServer::Accept() {
  // With three shards the connections go to 0, 1, 2, 0 and so on. A rejected or failed accept uses
  // up a turn too.
  asio::io_context& next = _shards[_nextShard++ % _shards.size()]->io;
  _acceptor->async_accept(next, [this](boost::system::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !_acceptor->is_open()) return;
    if (!error) {
      // Only this handler adds to the count, so it cannot rise between the check and the new slot.
      // Sessions ending on other threads can only lower it.
      if (_open.load() >= _maxConnections) {
        Reject(std::move(socket));
      } else {
        socket.set_option(tcp::no_delay(true), error);
        auto slot = std::make_shared<ConnectionSlot>(_open);
        std::make_shared<HttpSession>(std::move(socket), std::move(slot), _router, _hub, _limits)->Start();
      }
    }
    // Other accept errors come through here too, so one failed connection does not end accepting.
    Accept();
  });
}

void HttpServer::Reject(tcp::socket socket) {
  // The shared pointer keeps the socket alive until the write completes; a rejected connection
  // takes no slot.
  auto held = std::make_shared<tcp::socket>(std::move(socket));
  asio::async_write(*held, asio::buffer(TooMany()), [held](boost::system::error_code, std::size_t) {
    boost::system::error_code ignored;
    held->shutdown(tcp::socket::shutdown_both, ignored);
    held->close(ignored);
  });
}

void HttpServer::Run() {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < _shards.size(); ++i) others.emplace_back([this, i] { _shards[i]->io.run(); });
  _shards.front()->io.run();
  for (std::thread& thread : others) thread.join();
}

void HttpServer::Stop() {
  // Posted so that the acceptor is touched only on its own loop's thread, whichever thread calls
  // Stop. Stopping a loop leaves its queued handlers unrun.
  asio::post(_shards.front()->io, [this] {
    boost::system::error_code ignored;
    _acceptor->close(ignored);
    for (auto& shard : _shards) shard->io.stop();
  });
}

}  // namespace zr::server
