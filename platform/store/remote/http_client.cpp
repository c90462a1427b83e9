/*
 * Sends one request at a time over a connection kept open between calls, blocking the caller while
 * asynchronous operations run on the client's own io_context. Send calls Connect when _socket is
 * null, then Exchange, which clears _socket after a failure or when the server will not keep the
 * connection. A null _socket therefore means that the next Send has to connect first. A failed
 * connect or exchange comes back as status 0.
 */
#include "platform/store/remote/http_client.h"

#include <cctype>
#include <charconv>

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace zr {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

std::optional<ServerAddress> ServerAddress::Parse(const std::string& url) {
  std::string rest = url;
  if (rest.starts_with("http://")) rest.erase(0, 7);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || rest.find('/') != std::string::npos) return std::nullopt;
  unsigned port = 0;
  const char* begin = rest.data() + colon + 1;
  const char* end = rest.data() + rest.size();
  auto [at, error] = std::from_chars(begin, end, port);
  // Parsing into a wider type lets 70000 fail the range test instead of wrapping to 4464 in the
  // cast; `at != end` rejects "80x".
  if (error != std::errc() || at != end || begin == end || port == 0 || port > 65535) return std::nullopt;
  return ServerAddress{rest.substr(0, colon), static_cast<unsigned short>(port)};
}

HttpClient::HttpClient(ServerAddress address, std::chrono::milliseconds timeout)
    : _address(std::move(address)), _timeout(timeout) {}

HttpClient::~HttpClient() = default;

// Resolving and connecting run asynchronously too, so a host that does not
// answer costs the timeout, never the system's own connect timeout.
bool HttpClient::Connect() {
  _socket = std::make_unique<asio::ip::tcp::socket>(_io);
  asio::ip::tcp::resolver resolver(_io);
  // Starts as a timeout and is replaced only by a handler, so it still says so when run_for
  // returns before one has finished.
  boost::system::error_code failure = asio::error::timed_out;
  resolver.async_resolve(_address.host, std::to_string(_address.port),
                         [&](boost::system::error_code error, asio::ip::tcp::resolver::results_type results) {
                           if (error) {
                             failure = error;
                             return;
                           }
                           asio::async_connect(*_socket, results,
                                               [&](boost::system::error_code connectError,
                                                   const asio::ip::tcp::endpoint&) { failure = connectError; });
                         });
  // An io_context that ran out of work stays stopped, and run_for would return at once without
  // this.
  _io.restart();
  _io.run_for(_timeout);
  if (failure) {
    _socket.reset();
    resolver.cancel();
    _io.restart();
    _io.poll();
  }
  return _socket != nullptr;
}

HttpReply HttpClient::Exchange(const std::string& method, const std::string& target, const std::string& body,
                               const std::string& authorization) {
  http::request<http::string_body> request{http::string_to_verb(method), target, 11};
  request.set(http::field::host, _address.host);
  request.set(http::field::content_type, "application/json");
  if (!authorization.empty()) request.set(http::field::authorization, authorization);
  request.body() = body;
  // Sets Content-Length from the body, so it must follow the body's assignment.
  request.prepare_payload();
  request.keep_alive(true);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // A body over 64 MiB (67,108,864 bytes) fails the read, and the caller gets status 0.
  parser.body_limit(64 * 1024 * 1024);
  boost::system::error_code failure = asio::error::timed_out;
  http::async_write(*_socket, request, [&](boost::system::error_code error, std::size_t) {
    if (error) {
      failure = error;
      return;
    }
    // Reading starts only once the whole request is written; both share the one timeout given to
    // run_for below.
    http::async_read(*_socket, buffer, parser,
                     [&](boost::system::error_code readError, std::size_t) { failure = readError; });
  });
  _io.restart();
  _io.run_for(_timeout);
  HttpReply reply;
  if (failure) {
    _socket.reset();  // closing cancels what is still pending
    _io.restart();
    // Runs the cancelled handlers now, while the request, buffer and parser they refer to still
    // exist.
    _io.poll();
    return reply;
  }
  auto& response = parser.get();
  reply.status = response.result_int();
  reply.body = response.body();
  for (const auto& field : response) {
    std::string name(field.name_string());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "ETag" is stored under "etag"; when a header is repeated, the last one stays.
    reply.headers[name] = std::string(field.value());
  }
  if (!response.keep_alive()) _socket.reset();
  return reply;
}

// A kept-alive connection the server has closed fails at once; one fresh try.
HttpReply HttpClient::Send(const std::string& method, const std::string& target, const std::string& body,
                           const std::string& authorization) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool fresh = _socket == nullptr;
    if (fresh && !Connect()) return {};
    HttpReply reply = Exchange(method, target, body, authorization);
    // A failure on a reused connection leads to the second pass, which finds _socket null,
    // connects afresh and ends here whatever the outcome, so there are at most two exchanges.
    if (reply.status != 0 || fresh) return reply;
    _socket.reset();
  }
  return {};
}

std::string Escape(const std::string& segment) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  // Unsigned, because isalnum needs a non-negative value and the digit lookup must not index below
  // zero.
  for (unsigned char c : segment) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped.push_back(static_cast<char>(c));
    } else {
      // The high four bits come first: '/' is 0x2F, so digits 2 and 15 give "%2F".
      escaped += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    }
  }
  return escaped;
}

std::string DocumentTarget(const std::string& collection, const std::string& id) {
  // Each part is escaped before joining, so an id "a/b" becomes "a%2Fb" and stays one path
  // segment.
  return "/v1/documents/" + Escape(collection) + "/" + Escape(id);
}

}  // namespace zr
