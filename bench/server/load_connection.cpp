/*
 * Sends one request at a time over a TCP socket and blocks until the whole answer is in. Send
 * connects on demand through Open, writes the request, then has ReadAnswer gather bytes in _buffer
 * until header and body are complete. _fd is -1 while there is no connection, and a failed
 * exchange puts it back to that.
 */
#include "bench/server/load_connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace zr::bench {

LoadConnection::LoadConnection(unsigned short port) : _port(port) {}

LoadConnection::~LoadConnection() {
  if (_fd >= 0) close(_fd);
}

bool LoadConnection::Open() {
  _fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int on = 1;
  setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // After 10 s without data recv fails, so ReadAnswer returns false and Send drops the connection
  // instead of blocking for good.
  timeval limit{10, 0};
  setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(_fd);
    _fd = -1;
  }
  // Bytes left from a half-read answer on the previous connection would otherwise be parsed as the
  // start of the next one.
  _buffer.clear();
  return _fd >= 0;
}

int LoadConnection::Send(const std::string& method, const std::string& target, const std::string& body,
                         const std::string& authorization) {
  if (_fd < 0 && !Open()) return 0;
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + authorization +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body;
  int status = 0;
  // A short write counts as a failure. MSG_NOSIGNAL turns a closed peer into an error return,
  // where SIGPIPE would by default end the process.
  if (send(_fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()) ||
      !ReadAnswer(&status)) {
    close(_fd);
    _fd = -1;
    return 0;
  }
  return status;
}

// Reads one answer with a Content-Length body.
bool LoadConnection::ReadAnswer(int* status) {
  char chunk[16384];
  std::size_t headerEnd;
  while ((headerEnd = _buffer.find("\r\n\r\n")) == std::string::npos) {
    ssize_t got = recv(_fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    _buffer.append(chunk, static_cast<std::size_t>(got));
  }
  *status = std::atoi(_buffer.c_str() + 9);
  std::size_t length = 0;
  std::size_t at = _buffer.find("Content-Length: ");
  // A match beyond headerEnd is body text and is ignored; without the header the body counts as
  // empty.
  if (at != std::string::npos && at < headerEnd) length = std::strtoul(_buffer.c_str() + at + 16, nullptr, 10);
  // The 4 is the blank line's "\r\n\r\n": headerEnd 80 and length 20 give 104 bytes.
  std::size_t total = headerEnd + 4 + length;
  while (_buffer.size() < total) {
    ssize_t got = recv(_fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    _buffer.append(chunk, static_cast<std::size_t>(got));
  }
  _buffer.erase(0, total);
  return true;
}

}  // namespace zr::bench
