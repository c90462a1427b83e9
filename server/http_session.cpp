/*
 * Runs one HTTP connection as a chain of asynchronous steps: read header, read body, dispatch,
 * write, and then read again or close. Each pending step holds a shared pointer to the session, so
 * the session lives exactly as long as something is outstanding. Operator page files are answered
 * directly, while API requests go to the router and come back through OnAnswer. A watch answer
 * ends the chain by handing the socket and the connection slot to a stream.
 */
#include "server/http_session.h"

#include <boost/asio/post.hpp>

#include "platform/log.h"
#include "server/api_json.h"
#include "server/watch_stream.h"

namespace zr::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns each %XX into one byte: "%2F" is 2 * 16 + 15 = 47, a slash. A plus sign stays a plus sign.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Both digits must be there: in "AB%2" the percent sign is at 2 and the size is 4, so the
    // escape is cut short and refused.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    // Skips the two digits; the loop's own step skips the percent sign.
    i += 2;
  }
  return decoded;
}

}  // namespace

// Splits on slashes before decoding, so an escaped slash stays inside its segment. Empty segments
// are kept: "/v1/a/" gives {"a", ""}.
std::optional<std::vector<std::string>> ApiPath(std::string_view target) {
  target = target.substr(0, target.find('?'));
  if (!target.starts_with("/v1/")) return std::nullopt;
  target.remove_prefix(4);
  std::vector<std::string> segments;
  while (true) {
    std::size_t slash = target.find('/');
    std::optional<std::string> segment = PercentDecode(target.substr(0, slash));
    if (!segment) return std::nullopt;
    segments.push_back(std::move(*segment));
    if (slash == std::string_view::npos) return segments;
    target.remove_prefix(slash + 1);
  }
}

// The limits, router and hub are held by reference and must outlive the session.
HttpSession::HttpSession(asio::ip::tcp::socket socket, std::shared_ptr<ConnectionSlot> slot, ApiRouter& router,
                         WatchHub& hub, const SessionLimits& limits)
    : _stream(std::move(socket)), _slot(std::move(slot)), _router(router), _hub(hub), _limits(limits) {}

void HttpSession::Start() {
  // The accept handler runs on the first shard, so the first read is posted to the loop that owns
  // this socket. The session must already be held by a shared_ptr.
  asio::post(_stream.get_executor(), [self = shared_from_this()] { self->Read(); });
}

void HttpSession::Read() {
  // A parser serves a single message, so each request gets a new one. The buffer is kept, because
  // it may already hold the start of the next request.
  _parser.emplace();
  _parser->body_limit(_limits.maxBodyBytes);
  _parser->header_limit(static_cast<std::uint32_t>(_limits.maxHeaderBytes));
  // Set once per request and not renewed for the body, so header and body share one deadline.
  _stream.expires_after(_limits.readTimeout);
  http::async_read_header(_stream, _buffer, *_parser,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                            if (error) return self->OnRead(error);
                            self->ReadBody();
                          });
}

// A client that asks first (Expect: 100-continue) is told to go on; the body
// then arrives within the same deadline as the header.
void HttpSession::ReadBody() {
  auto read = [self = shared_from_this()] {
    http::async_read(self->_stream, self->_buffer, *self->_parser,
                     [self](beast::error_code error, std::size_t) { self->OnRead(error); });
  };
  if (!beast::iequals(_parser->get()[http::field::expect], "100-continue")) return read();
  // Static because the write refers to the text after this method has returned.
  static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  asio::async_write(_stream, asio::buffer(kContinue),
                    [read, self = shared_from_this()](beast::error_code error, std::size_t) {
                      if (error) return self->Close();
                      read();
                    });
}

// Sorts the read errors: when the connection has ended or timed out it closes without an answer,
// while a malformed or oversized request still gets one.
void HttpSession::OnRead(beast::error_code error) {
  if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::eof ||
      error == asio::error::connection_reset || error == asio::error::operation_aborted) {
    Close();
    return;
  }
  _started = std::chrono::steady_clock::now();
  // Refused requests never reach Dispatch, so the log line and start time are given values here.
  // Dispatch overwrites both for a request that was read.
  _line = "(request not read)";
  if (error == http::error::body_limit) return Refuse(413, "too_large", "the body is larger than 1 MiB");
  if (error == http::error::header_limit) return Refuse(431, "too_large", "the header is too large");
  if (error) return Refuse(400, "bad_request", "not an HTTP/1.1 request");
  Dispatch(_parser->release());
}

void HttpSession::Dispatch(Request request) {
  // Starting the clock here keeps a slow upload out of the logged time.
  _started = std::chrono::steady_clock::now();
  _line = std::string(request.method_string()) + " " + std::string(request.target());
  std::string_view target(request.target().data(), request.target().size());
  // The page is tried before the API. Another method on a page path falls through and gets 404, as
  // it lacks the "/v1/" prefix.
  if (request.method() == http::verb::get) {
    if (std::optional<OperatorPage::File> file = OperatorPage::Find(target)) {
      return ServePage(*file, request.keep_alive());
    }
  }
  std::optional<std::vector<std::string>> path = ApiPath(target);
  if (!path) return Refuse(404, "no_route", "no such operation");
  ApiRequest api;
  api.method = std::string(request.method_string());
  api.path = std::move(*path);
  api.authorization = std::string(request[http::field::authorization]);
  api.body = std::move(request.body());
  bool keepAlive = request.keep_alive();
  _router.Handle(std::move(api), [self = shared_from_this(), keepAlive](ApiResponse answer, Caller) {
    // Wherever the router calls back, the answer is posted to the session's own loop, so the
    // session's members need no lock.
    asio::post(self->_stream.get_executor(), [self, answer = std::move(answer), keepAlive]() mutable {
      self->OnAnswer(std::move(answer), keepAlive);
    });
  });
}

// Answers from the router and from Refuse both end here. Server errors are logged even when
// request logging is off.
void HttpSession::OnAnswer(ApiResponse answer, bool keepAlive) {
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - _started);
  if (_limits.logRequests || answer.status >= 500) {
    Log(_line + " " + std::to_string(answer.watch ? 200 : answer.status) + " " + std::to_string(elapsed.count()) +
        "us");
  }
  if (answer.watch) {
    // The read deadline must not carry over to a long-lived stream. The slot moves along with the
    // socket, so a watch still counts as an open connection.
    _stream.expires_never();
    auto stream = std::make_shared<WatchStream>(_stream.release_socket(), std::move(_slot), _hub, answer.collection,
                                                answer.id, _limits.heartbeat);
    stream->Start();
    return;
  }
  Response response{static_cast<http::status>(answer.status), 11};
  response.set(http::field::content_type, "application/json");
  response.set(http::field::cache_control, "no-store");
  if (answer.retryAfterSeconds > 0) response.set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
  response.keep_alive(keepAlive);
  response.body() = std::move(answer.body);
  // Comes after the body is set, because it derives Content-Length from it.
  response.prepare_payload();
  Write(std::move(response));
}

// Sends the file without looking at Authorization: the page holds no figures itself and fetches
// them through API calls that carry the key.
void HttpSession::ServePage(const OperatorPage::File& file, bool keepAlive) {
  if (_limits.logRequests) Log(_line + " 200");
  Response response{http::status::ok, 11};
  response.set(http::field::content_type, std::string(file.contentType));
  response.set(http::field::cache_control, "no-store");
  response.set("Content-Security-Policy", std::string(OperatorPage::kContentSecurityPolicy));
  response.set("X-Content-Type-Options", "nosniff");
  response.set("X-Frame-Options", "DENY");
  response.set("Referrer-Policy", "no-referrer");
  response.keep_alive(keepAlive);
  response.body() = std::string(file.body);
  response.prepare_payload();
  Write(std::move(response));
}

void HttpSession::Write(Response response) {
  // The message must stay alive until the write completes, so it is a member. One is enough, since
  // the next read starts only after this write has ended.
  _response = std::move(response);
  _stream.expires_after(_limits.writeTimeout);
  http::async_write(_stream, *_response, [self = shared_from_this()](beast::error_code error, std::size_t) {
    // Read before the reset below destroys the response.
    bool again = !error && self->_response->keep_alive();
    self->_response.reset();
    if (again)
      self->Read();
    else if (self->_linger && !error)
      self->Linger();
    else
      self->Close();
  });
}

// A request that cannot be read further: answer, then close.
void HttpSession::Refuse(int status, const char* code, const char* message) {
  ApiResponse answer = Error(status, code, message);
  // Tells Write to drain the client's remaining bytes instead of closing at once. It is never
  // cleared, because the connection ends after this answer.
  _linger = true;
  OnAnswer(std::move(answer), false);
}

// Closing with unread bytes would reset the connection and could destroy the
// answer before the client reads it: stop sending, take in what the client is
// still sending for a moment, then close.
void HttpSession::Linger() {
  beast::error_code ignored;
  _stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  _stream.expires_after(std::chrono::seconds(2));
  // What arrives is thrown away. The loop ends on the first read error, such as the client closing
  // or two seconds with nothing received.
  _stream.async_read_some(asio::buffer(_scratch), [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error)
      self->_stream.close();
    else
      self->Linger();
  });
}

void HttpSession::Close() {
  beast::error_code ignored;
  // Sends the end of the stream before closing. Errors do not matter here, as the client may
  // already be gone.
  _stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  _stream.close();
}

}  // namespace zr::server
