#include "server/http_server.h"

#include <sys/socket.h>

#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include "server/connection_slot.h"

namespace zr::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

const std::string& TooMany() {
  static const std::string body = "{\"status\":\"busy\",\"error\":\"too many connections; try again\"}";
  static const std::string response =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
      "Connection: close\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  return response;
}

}  // namespace

HttpServer::HttpServer(asio::io_context& io, ApiRouter& router, WatchHub& hub, SessionLimits limits, int maxConnections)
    : _io(io), _acceptor(io), _router(router), _hub(hub), _limits(limits), _maxConnections(maxConnections) {}

bool HttpServer::Listen(const std::string& address, unsigned short port, std::string* error) {
  boost::system::error_code code;
  tcp::endpoint endpoint(asio::ip::make_address(address, code), port);
  if (!code) _acceptor.open(endpoint.protocol(), code);
  if (!code) _acceptor.set_option(asio::socket_base::reuse_address(true), code);
  if (!code) {
    int on = 1;
    if (setsockopt(_acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) {
      code = boost::system::error_code(errno, boost::system::system_category());
    }
  }
  if (!code) _acceptor.bind(endpoint, code);
  if (!code) _acceptor.listen(asio::socket_base::max_listen_connections, code);
  if (code) {
    if (error != nullptr) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + code.message();
    return false;
  }
  Accept();
  return true;
}

unsigned short HttpServer::Port() const {
  boost::system::error_code ignored;
  return _acceptor.local_endpoint(ignored).port();
}

void HttpServer::Accept() {
  _acceptor.async_accept(asio::make_strand(_io), [this](boost::system::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !_acceptor.is_open()) return;
    if (!error) {
      if (_open.load() >= _maxConnections) {
        Reject(std::move(socket));
      } else {
        socket.set_option(tcp::no_delay(true), error);
        auto slot = std::make_shared<ConnectionSlot>(_open);
        std::make_shared<HttpSession>(std::move(socket), std::move(slot), _router, _hub, _limits)->Start();
      }
    }
    Accept();
  });
}

void HttpServer::Reject(tcp::socket socket) {
  auto held = std::make_shared<tcp::socket>(std::move(socket));
  asio::async_write(*held, asio::buffer(TooMany()), [held](boost::system::error_code, std::size_t) {
    boost::system::error_code ignored;
    held->shutdown(tcp::socket::shutdown_both, ignored);
    held->close(ignored);
  });
}

void HttpServer::Run(int threads) {
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back([this] { _io.run(); });
  _io.run();
  for (std::thread& thread : pool) thread.join();
}

void HttpServer::Stop() {
  asio::post(_io, [this] {
    boost::system::error_code ignored;
    _acceptor.close(ignored);
    _io.stop();
  });
}

}  // namespace zr::server
