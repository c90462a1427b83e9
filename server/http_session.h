#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/api_router.h"
#include "server/connection_slot.h"
#include "server/operator_page.h"
#include "server/watch_hub.h"

namespace zr::server {

// Limits and timeouts of one connection.
struct SessionLimits {
  std::size_t maxBodyBytes = 1024 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  // A request must arrive whole within this, counted from its first awaited
  // byte: idle keep-alive connections and slow senders are both closed.
  std::chrono::milliseconds readTimeout{15000};
  std::chrono::milliseconds writeTimeout{15000};
  std::chrono::milliseconds heartbeat{15000};
  bool logRequests = false;
};

// One HTTP/1.1 connection: reads requests one at a time, hands each to the
// router, writes its answer, and keeps the connection while the client asks
// for it. A watch request turns the connection into a WatchStream.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ConnectionSlot> slot, ApiRouter& router,
              WatchHub& hub, const SessionLimits& limits);
  void Start();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  void Read();
  void ReadBody();
  void OnRead(boost::beast::error_code error);
  void Dispatch(Request request);
  void OnAnswer(ApiResponse answer, bool keepAlive);
  // One of the operator page's static files, with its safety headers.
  void ServePage(const OperatorPage::File& file, bool keepAlive);
  void Write(Response response);
  void Refuse(int status, const char* code, const char* message);
  void Close();
  void Linger();

  boost::beast::tcp_stream _stream;
  std::shared_ptr<ConnectionSlot> _slot;
  ApiRouter& _router;
  WatchHub& _hub;
  const SessionLimits& _limits;
  boost::beast::flat_buffer _buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
  std::optional<Response> _response;
  std::chrono::steady_clock::time_point _started;
  std::string _line;     // method and target, for the request log
  bool _linger = false;  // the request was not read to its end
  char _scratch[4096];
};

// "/v1/documents/AccountInfo/AB%2FC" -> {"documents", "AccountInfo", "AB/C"}; nullopt
// for another prefix or a bad escape. The query string is ignored.
std::optional<std::vector<std::string>> ApiPath(std::string_view target);

}  // namespace zr::server
