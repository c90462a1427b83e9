#pragma once

#include <string>

namespace zr::bench {

// One kept-alive HTTP/1.1 connection to 127.0.0.1, blocking, as small as a
// load client can make it so the figures are the server's.
class LoadConnection {
 public:
  explicit LoadConnection(unsigned short port);
  ~LoadConnection();
  LoadConnection(const LoadConnection&) = delete;
  LoadConnection& operator=(const LoadConnection&) = delete;

  // The status of the answer, or 0 when the connection failed (it is opened
  // again on the next call).
  int Send(const std::string& method, const std::string& target, const std::string& body,
           const std::string& authorization);

 private:
  bool Open();
  bool ReadAnswer(int* status);

  unsigned short _port;
  int _fd = -1;
  std::string _buffer;
};

}  // namespace zr::bench
