/*
 * Keeps one document's event stream open on a thread of its own and turns each event into a
 * listener call on the main thread's queue. Run repeats Stream, which makes a fresh connection,
 * cuts the incoming bytes into event blocks and passes them to Deliver until the connection ends.
 * The shared active flag ends both loops and also silences calls that are already queued, so Stop
 * clears it before joining the thread.
 */
#include "platform/store/remote/remote_watch.h"

#include <chrono>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "platform/store/remote/remote_wire.h"

namespace zr {

namespace asio = boost::asio;

namespace {

// How often the stream thread looks whether the watch was stopped.
constexpr auto kStopCheck = std::chrono::milliseconds(50);
constexpr auto kReconnectDelay = std::chrono::milliseconds(200);

// One event block's "event:" and "data:" lines.
void ParseBlock(const std::string& block, std::string& event, std::string& data) {
  // Lines with other prefixes leave both strings alone, so a block without an event line ends with
  // an empty event, which Stream skips.
  std::size_t at = 0;
  while (at < block.size()) {
    std::size_t next = block.find('\n', at);
    std::string line = block.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (line.starts_with("event: ")) event = line.substr(7);
    if (line.starts_with("data: ")) data = line.substr(6);
    at = next == std::string::npos ? block.size() : next + 1;
  }
}

}  // namespace

RemoteWatch::RemoteWatch(MainThreadQueue& queue, Target target, DocumentListener listener, Offline offline)
    : _queue(queue), _target(std::move(target)), _listener(std::move(listener)), _offline(std::move(offline)) {
  // Started in the body, once the members are initialised, because Run reads them at once.
  _thread = std::thread([this] { Run(); });
}

RemoteWatch::~RemoteWatch() { Stop(); }

// The flag must fall before the join, since Run and Stream leave their loops only when they see
// it. A second call, such as the destructor's after an explicit Stop, finds nothing to join. The
// watch's own thread must not call this, as it cannot join itself.
void RemoteWatch::Stop() {
  *_active = false;
  if (_thread.joinable()) _thread.join();
}

void RemoteWatch::Run() {
  // Limits the offline call to one per spell: three failed attempts in a row call it once, and a
  // stream that opened rearms it.
  bool toldOffline = false;
  while (*_active) {
    if (Stream()) {
      toldOffline = false;
    } else if (!toldOffline && *_active) {
      toldOffline = true;
      _offline(ActiveListener());
    }
    // Waits in short steps so that Stop is not held up for the whole reconnect delay.
    for (auto waited = std::chrono::milliseconds(0); *_active && waited < kReconnectDelay; waited += kStopCheck) {
      std::this_thread::sleep_for(kStopCheck);
    }
  }
}

// A listener that stays quiet once the watch is stopped, even for snapshots
// already posted.
DocumentListener RemoteWatch::ActiveListener() const {
  // Captures copies of the flag and the listener instead of the watch itself, so a queued call may
  // outlive the watch; the queue must outlive both. The flag is tested when the call runs, not
  // when it is posted.
  return [queue = &_queue, active = _active, listener = _listener](StoreStatus status, const DocumentSnapshot& snapshot) {
    queue->Post([active, listener, status, snapshot] {
      if (*active) listener(status, snapshot);
    });
  };
}

bool RemoteWatch::Stream() {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  asio::ip::tcp::resolver resolver(io);
  std::string request = "GET /v1/watch/" + Escape(_target.collection) + "/" + Escape(_target.id) +
                        " HTTP/1.1\r\nHost: " + _target.server.host + "\r\nAuthorization: " + _target.authorization +
                        "\r\nAccept: text/event-stream\r\n\r\n";
  std::string buffer;
  std::array<char, 4096> chunk{};
  bool opened = false;
  bool ended = false;
  bool headerDone = false;
  // A std::function held by reference lets the read handler start the next read by name.
  std::function<void()> readMore = [&] {
    socket.async_read_some(asio::buffer(chunk), [&](boost::system::error_code error, std::size_t got) {
      if (error) {
        ended = true;
        return;
      }
      buffer.append(chunk.data(), got);
      if (!headerDone) {
        std::size_t end = buffer.find("\r\n\r\n");
        if (end == std::string::npos) return readMore();
        // Any status but 200 ends the attempt with opened still false, so Run treats it like a
        // failed connection.
        if (buffer.compare(0, 12, "HTTP/1.1 200") != 0) {
          ended = true;
          return;
        }
        headerDone = opened = true;
        // Removes only the header and its blank line; event bytes that came in the same read stay
        // in the buffer.
        buffer.erase(0, end + 4);
      }
      std::size_t end;
      // One read may hold several blocks or part of one. With "A\n\nB" buffered, A is delivered
      // and B waits for its blank line.
      while ((end = buffer.find("\n\n")) != std::string::npos) {
        std::string event, data;
        ParseBlock(buffer.substr(0, end), event, data);
        buffer.erase(0, end + 2);
        if (!event.empty()) Deliver(event, data);
      }
      readMore();
    });
  };
  resolver.async_resolve(_target.server.host, std::to_string(_target.server.port),
                         [&](boost::system::error_code error, asio::ip::tcp::resolver::results_type results) {
                           if (error) {
                             ended = true;
                             return;
                           }
                           asio::async_connect(socket, results, [&](boost::system::error_code connectError,
                                                                    const asio::ip::tcp::endpoint&) {
                             if (connectError) {
                               ended = true;
                               return;
                             }
                             asio::async_write(socket, asio::buffer(request),
                                               [&](boost::system::error_code writeError, std::size_t) {
                                                 if (writeError)
                                                   ended = true;
                                                 else
                                                   readMore();
                                               });
                           });
                         });
  // A stream that does not open within a few seconds counts as unreachable.
  auto openBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline counts only until the header is accepted; an open stream may stay silent
  // indefinitely.
  while (*_active && !ended && (opened || std::chrono::steady_clock::now() < openBy)) {
    io.run_for(kStopCheck);
    // A context that ran out of work stays stopped and would run no further handlers without a
    // restart.
    if (io.stopped()) io.restart();
  }
  // Closing and cancelling make pending operations finish with an error; the poll then runs those
  // handlers while the locals they refer to still exist.
  boost::system::error_code ignored;
  socket.close(ignored);
  resolver.cancel();
  io.restart();
  io.poll();
  return opened;
}

// An event with another name keeps the default-constructed result, the same one SnapshotOf returns
// for text it cannot read.
void RemoteWatch::Deliver(const std::string& event, const std::string& data) {
  remote_wire::VersionedSnapshot snapshot;
  if (event == "snapshot") snapshot = remote_wire::SnapshotOf(data);
  if (snapshot.status == StoreStatus::Failed) snapshot.snapshot = DocumentSnapshot{};
  ActiveListener()(snapshot.status, snapshot.snapshot);
}

}  // namespace zr
