#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace zr {

// Where the store server listens: "http://HOST:PORT" (or "HOST:PORT").
struct ServerAddress {
  std::string host;
  unsigned short port = 0;

  // nullopt for anything but plain http with a host and a port number.
  static std::optional<ServerAddress> Parse(const std::string& url);
  static ServerAddress Loopback(unsigned short port) { return {"127.0.0.1", port}; }
};

struct HttpReply {
  int status = 0;  // 0: no answer (connection refused, closed or timed out)
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
};

// A plain HTTP/1.1 client on one kept-alive connection, used by one thread at
// a time. Every exchange is bounded by the timeout, so an unreachable server
// costs at most that long.
class HttpClient {
 public:
  explicit HttpClient(ServerAddress address, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  explicit HttpClient(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(10))
      : HttpClient(ServerAddress::Loopback(port), timeout) {}
  ~HttpClient();

  HttpReply Send(const std::string& method, const std::string& target, const std::string& body = "",
                 const std::string& authorization = "");

 private:
  bool Connect();
  HttpReply Exchange(const std::string& method, const std::string& target, const std::string& body,
                     const std::string& authorization);

  ServerAddress _address;
  std::chrono::milliseconds _timeout;
  boost::asio::io_context _io;
  std::unique_ptr<boost::asio::ip::tcp::socket> _socket;
};

// Percent-encodes every byte but the unreserved ones, for a path segment.
std::string Escape(const std::string& segment);
std::string DocumentTarget(const std::string& collection, const std::string& id);

}  // namespace zr
