/*
 * Runs one listening thread that owns the connection for notices and row changes, while document
 * reads go to the pool. Add and Remove edit _streams and queue row changes under _mutex, leaving
 * the SQL to that thread. Listen applies the queue, then turns notices and due rechecks into
 * Refresh calls, which read a document once and offer the result to its streams. After a lost
 * connection, Reconnect rebuilds the queue from _streams.
 */
#include "server/watch_hub.h"

#include <poll.h>

#include <charconv>

#include <libpq-fe.h>

#include "server/api_json.h"
#include "server/credentials.h"
#include "server/pg_schema.h"
#include "server/watch_stream.h"

namespace zr::server {
namespace {

using Clock = std::chrono::steady_clock;

// A quarter of the 2-minute lease in the SQL below, so a late renewal does not let the rows
// expire; keep it well under that interval.
constexpr auto kLeaseRenewal = std::chrono::seconds(30);
constexpr auto kRecheckDelay = std::chrono::seconds(1);
// An add can be repeated: a row already there only gets a new expiry, which Reconnect relies on.
constexpr const char* kAddRow =
    "INSERT INTO watches VALUES ($1, $2::bytea, $3, now() + interval '2 minutes') "
    "ON CONFLICT (collection, id, holder) DO UPDATE SET expires = EXCLUDED.expires";
constexpr const char* kRemoveRow = "DELETE FROM watches WHERE collection = $1 AND id = $2::bytea AND holder = $3";
constexpr const char* kRenew = "UPDATE watches SET expires = now() + interval '2 minutes' WHERE holder = $1";
// Rows of processes that stopped without removing theirs.
constexpr const char* kExpire = "DELETE FROM watches WHERE expires < now()";
constexpr const char* kRemoveAll = "DELETE FROM watches WHERE holder = $1";

// Splits at the first two slashes: collection, a part that is skipped, then the id in hex.
// "c/x/6162" gives collection "c" and id "ab". Fewer than two slashes or an odd number of hex
// digits gives nullopt.
std::optional<std::pair<std::string, std::string>> ParseNotice(std::string_view payload) {
  std::size_t first = payload.find('/');
  std::size_t second = first == std::string_view::npos ? first : payload.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view hex = payload.substr(second + 1);
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string id(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < id.size(); ++i) {
    unsigned value = 0;
    std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    id[i] = static_cast<char>(value);
  }
  return std::make_pair(std::string(payload.substr(0, first)), std::move(id));
}

// Absence gets version 0 and a failed read gets kFailed, which WatchStream::Accept tests before it
// compares versions.
WatchEvent EventOf(const DocumentRead& read) {
  if (read.status == DbStatus::Ok) {
    return {read.document.version, SnapshotJson(read.document.id, read.document.version, &read.document.data)};
  }
  if (read.status == DbStatus::NotFound) return {0, SnapshotJson(read.document.id, 0, nullptr)};
  return {WatchEvent::kFailed, "{\"status\":\"failed\"}"};
}

}  // namespace

WatchHub::WatchHub(std::string conninfo, PgPool& pool, const PgReads& reads)
    : _conninfo(std::move(conninfo)),
      _pool(pool),
      _reads(reads),
      _holder(Credentials::NewSecret().value_or("0000000000000000").substr(0, 16)) {}

WatchHub::~WatchHub() { Stop(); }

void WatchHub::Start() {
  _thread = std::thread([this] { Listen(); });
}

// The thread checks the flag once per pass, so joining may wait for a 50 ms poll or a 250 ms retry
// sleep, plus any SQL under way and the final DELETE. A second call, as from the destructor, finds
// nothing to join.
void WatchHub::Stop() {
  _stopping = true;
  if (_thread.joinable()) _thread.join();
}

void WatchHub::Add(const std::shared_ptr<WatchStream>& stream) {
  Key key{stream->Collection(), stream->Id()};
  bool first = false;
  {
    std::lock_guard lock(_mutex);
    auto& streams = _streams[key];
    first = streams.empty();
    // Queued under the same lock as the map change, so row changes keep the order in which keys
    // appeared and vanished.
    if (first) _rowChanges.push_back({true, key});
    streams.push_back(stream);
  }
  // A new document is read once its row exists, so no write falls between the
  // read and the first notice; without a listening connection, at once.
  if (!first || !_listening) Refresh(key, {stream});
}

void WatchHub::Remove(const WatchStream* stream) {
  std::lock_guard lock(_mutex);
  Key key{stream->Collection(), stream->Id()};
  auto found = _streams.find(key);
  if (found == _streams.end()) return;
  std::erase_if(found->second, [&](const std::weak_ptr<WatchStream>& item) {
    auto locked = item.lock();
    return locked == nullptr || locked.get() == stream;
  });
  if (!found->second.empty()) return;
  _streams.erase(found);
  _rowChanges.push_back({false, key});
}

std::vector<std::weak_ptr<WatchStream>> WatchHub::StreamsOf(const Key& key) {
  std::lock_guard lock(_mutex);
  auto found = _streams.find(key);
  return found == _streams.end() ? std::vector<std::weak_ptr<WatchStream>>() : found->second;
}

// One read serves all the given streams, and weak pointers let a stream go away while the read is
// queued. A null connection leaves the status Unavailable, which becomes a failed event. The task
// uses `this`, so the hub has to outlive it.
void WatchHub::Refresh(const Key& key, std::vector<std::weak_ptr<WatchStream>> streams) {
  if (streams.empty()) return;
  _pool.Submit([this, key, streams = std::move(streams)](PgConnection* connection) {
    DocumentRead read;
    read.status = DbStatus::Unavailable;
    if (connection != nullptr) read = _reads.Read(*connection, key.first, key.second);
    WatchEvent event = EventOf(read);
    for (const auto& weak : streams) {
      if (auto stream = weak.lock()) stream->Offer(event);
    }
  });
}

// Row changes are made in the order asked, on this thread's connection, so a
// watch removed and added again always ends with its row in place.
bool WatchHub::ApplyRowChanges(PgConnection& connection) {
  while (true) {
    RowChange change;
    {
      std::lock_guard lock(_mutex);
      if (_rowChanges.empty()) return true;
      // Copied, not popped: the entry leaves the queue only after its statement succeeds, and the
      // lock is free during the SQL. Only the listening thread removes entries, so pop_front below
      // still finds this one.
      change = _rowChanges.front();
    }
    PgParams params = PgParams().Text(change.key.first).Bytes(change.key.second).Text(_holder);
    if (!connection.Exec(change.add ? kAddRow : kRemoveRow, params).Ok()) return false;
    {
      std::lock_guard lock(_mutex);
      _rowChanges.pop_front();
      if (change.add) _rechecks.emplace_back(Clock::now() + kRecheckDelay, change.key);
    }
    if (change.add) Refresh(change.key, StreamsOf(change.key));
  }
}

// The renewal goes first because the second statement deletes expired rows of every holder, this
// one included.
bool WatchHub::RenewLease(PgConnection& connection) {
  return connection.Exec(kRenew, PgParams().Text(_holder)).Ok() && connection.Run(kExpire).Ok();
}

// A fresh connection: listen, put back every row (the lease may have run
// out meanwhile), then read every watched document again.
bool WatchHub::Reconnect(std::unique_ptr<PgConnection>& connection) {
  connection = PgConnection::Connect(_conninfo, nullptr);
  // LISTEN comes before the rows are put back, so notices caused by those rows already reach this
  // connection.
  if (connection == nullptr || !connection->Run(std::string("LISTEN ") + kChangeChannel).Ok()) return false;
  {
    std::lock_guard lock(_mutex);
    _rowChanges.clear();
    for (const auto& [key, streams] : _streams) _rowChanges.push_back({true, key});
  }
  if (!ApplyRowChanges(*connection)) return false;
  _listening = true;
  return true;
}

void WatchHub::Drain(PgConnection& connection) {
  while (PGnotify* notice = PQnotifies(connection.Handle())) {
    std::optional<Key> key = ParseNotice(notice->extra);
    PQfreemem(notice);
    if (key) Refresh(*key, StreamsOf(*key));
  }
}

void WatchHub::RunDueRechecks() {
  std::vector<Key> due;
  {
    std::lock_guard lock(_mutex);
    auto now = Clock::now();
    std::erase_if(_rechecks, [&](const auto& recheck) {
      if (recheck.first > now) return false;
      due.push_back(recheck.second);
      return true;
    });
  }
  // Done after the lock is released: StreamsOf takes the same mutex, which is not recursive.
  for (const Key& key : due) Refresh(key, StreamsOf(key));
}

void WatchHub::Listen() {
  std::unique_ptr<PgConnection> connection;
  auto nextRenewal = Clock::now() + kLeaseRenewal;
  while (!_stopping) {
    if (connection == nullptr || connection->Broken()) {
      _listening = false;
      if (!Reconnect(connection)) {
        connection.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        continue;
      }
    }
    bool ok = ApplyRowChanges(*connection);
    if (ok && Clock::now() >= nextRenewal) {
      ok = RenewLease(*connection);
      nextRenewal = Clock::now() + kLeaseRenewal;
    }
    pollfd descriptor{PQsocket(connection->Handle()), POLLIN, 0};
    if (!ok || (poll(&descriptor, 1, 50) > 0 && PQconsumeInput(connection->Handle()) == 0)) {
      connection.reset();
      continue;
    }
    // Runs even when poll timed out, since libpq may have taken in notices while reading the
    // results of the statements above.
    Drain(*connection);
    RunDueRechecks();
  }
  if (connection != nullptr && !connection->Broken()) connection->Exec(kRemoveAll, PgParams().Text(_holder));
}

}  // namespace zr::server
