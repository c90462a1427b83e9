/*
 * Runs one event stream as chained asynchronous handlers on the socket's executor; Offer posts
 * there, so the stream's state has no lock. Text gathers in _pending, WriteNext moves it to
 * _writing and sends one write at a time, and Beat and WaitForClose rearm themselves until the
 * stream closes. The handlers hold shared pointers, which keep the object alive while an operation
 * is outstanding.
 */
#include "server/watch_stream.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "server/watch_hub.h"

namespace zr::server {

namespace asio = boost::asio;

WatchStream::WatchStream(Socket socket, std::shared_ptr<ConnectionSlot> slot, WatchHub& hub, std::string collection,
                         std::string id, std::chrono::milliseconds heartbeat)
    : _socket(std::move(socket)),
      _slot(std::move(slot)),
      _hub(hub),
      _collection(std::move(collection)),
      _id(std::move(id)),
      _heartbeat(heartbeat),
      _timer(_socket.get_executor()) {}

// The object must already be owned by a shared_ptr. The head moves straight into _writing, so a
// snapshot that later replaces _pending cannot overwrite it.
void WatchStream::Start() {
  Send(
      "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
      "Connection: close\r\n\r\n");
  WaitForClose();
  Beat();
  _hub.Add(shared_from_this());
}

void WatchStream::Offer(WatchEvent event) {
  asio::post(_socket.get_executor(),
             [self = shared_from_this(), event = std::move(event)]() mutable { self->Accept(std::move(event)); });
}

void WatchStream::Accept(WatchEvent event) {
  if (_closed) return;
  if (event.version == WatchEvent::kFailed) {
    Send("event: failed\ndata: " + event.json + "\n\n");
    return;
  }
  // Offers may repeat or come out of order: after version 5, another 5 or a 4 is dropped.
  if (_lastVersion && event.version <= *_lastVersion) return;
  _lastVersion = event.version;
  _pending = "event: snapshot\ndata: " + event.json + "\n\n";
  WriteNext();
}

void WatchStream::Send(std::string text) {
  _pending = _pending ? *_pending + text : std::move(text);
  WriteNext();
}

void WatchStream::WriteNext() {
  if (_busy || !_pending || _closed) return;
  _busy = true;
  _writing = std::move(*_pending);
  _pending.reset();
  // The buffer only refers to _writing, so that string must stay untouched until the handler runs;
  // _busy sees to that.
  asio::async_write(_socket, asio::buffer(_writing),
                    [self = shared_from_this()](boost::system::error_code error, std::size_t) {
                      self->_busy = false;
                      self->_stalled = false;
                      if (error) {
                        self->Close();
                        return;
                      }
                      self->WriteNext();
                    });
}

// A write still unfinished since the last beat means the client stopped reading.
void WatchStream::Beat() {
  _timer.expires_after(_heartbeat);
  _timer.async_wait([self = shared_from_this()](boost::system::error_code error) {
    if (error || self->_closed) return;
    // With a 15 s heartbeat, a write begun at 10 s is marked at 15 s and, if still unfinished,
    // closes the stream at 30 s.
    if (self->_busy && self->_stalled) {
      self->Close();
      return;
    }
    self->_stalled = self->_busy;
    if (!self->_busy && !self->_pending) self->Send(": keep-alive\n\n");
    self->Beat();
  });
}

// The client sends nothing more; a read ends only when it goes away.
void WatchStream::WaitForClose() {
  _socket.async_read_some(asio::buffer(_readBuffer),
                          [self = shared_from_this()](boost::system::error_code error, std::size_t) {
                            if (error) {
                              self->Close();
                              return;
                            }
                            self->WaitForClose();
                          });
}

void WatchStream::Close() {
  if (_closed) return;
  // Set before anything is cancelled, so handlers that end with an error and call Close again
  // return at once.
  _closed = true;
  boost::system::error_code ignored;
  _timer.cancel();
  _socket.shutdown(Socket::shutdown_both, ignored);
  _socket.close(ignored);
  _hub.Remove(this);
}

}  // namespace zr::server
