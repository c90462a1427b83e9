#include "server/watch_hub.h"

#include <poll.h>

#include <charconv>

#include <libpq-fe.h>

#include "server/api_json.h"
#include "server/pg_connection.h"
#include "server/pg_schema.h"
#include "server/watch_stream.h"

namespace zr::server {
namespace {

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

WatchEvent EventOf(const DocumentRead& read) {
  if (read.status == DbStatus::Ok) {
    return {read.document.version, SnapshotJson(read.document.id, read.document.version, &read.document.data)};
  }
  if (read.status == DbStatus::NotFound) return {0, SnapshotJson(read.document.id, 0, nullptr)};
  return {WatchEvent::kFailed, "{\"status\":\"failed\"}"};
}

}  // namespace

WatchHub::WatchHub(std::string conninfo, PgPool& pool, const PgReads& reads)
    : _conninfo(std::move(conninfo)), _pool(pool), _reads(reads) {}

WatchHub::~WatchHub() { Stop(); }

void WatchHub::Start() { _thread = std::thread([this] { Listen(); }); }

void WatchHub::Stop() {
  _stopping = true;
  if (_thread.joinable()) _thread.join();
}

void WatchHub::Add(const std::shared_ptr<WatchStream>& stream) {
  Key key{stream->Collection(), stream->Id()};
  {
    std::lock_guard lock(_mutex);
    _streams[key].push_back(stream);
  }
  Refresh(key, {stream});
}

void WatchHub::Remove(const WatchStream* stream) {
  std::lock_guard lock(_mutex);
  auto found = _streams.find({stream->Collection(), stream->Id()});
  if (found == _streams.end()) return;
  auto& list = found->second;
  std::erase_if(list, [&](const std::weak_ptr<WatchStream>& item) {
    auto locked = item.lock();
    return locked == nullptr || locked.get() == stream;
  });
  if (list.empty()) _streams.erase(found);
}

std::vector<std::weak_ptr<WatchStream>> WatchHub::StreamsOf(const Key& key) {
  std::lock_guard lock(_mutex);
  auto found = _streams.find(key);
  return found == _streams.end() ? std::vector<std::weak_ptr<WatchStream>>() : found->second;
}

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

void WatchHub::RefreshAll() {
  std::map<Key, std::vector<std::weak_ptr<WatchStream>>> all;
  {
    std::lock_guard lock(_mutex);
    all = _streams;
  }
  for (auto& [key, streams] : all) Refresh(key, std::move(streams));
}

void WatchHub::Drain(PgConnection& connection) {
  while (PGnotify* notice = PQnotifies(connection.Handle())) {
    std::optional<Key> key = ParseNotice(notice->extra);
    PQfreemem(notice);
    if (key) Refresh(*key, StreamsOf(*key));
  }
}

void WatchHub::Listen() {
  std::unique_ptr<PgConnection> connection;
  while (!_stopping) {
    if (connection == nullptr || connection->Broken()) {
      connection = PgConnection::Connect(_conninfo, nullptr);
      if (connection == nullptr || !connection->Run(std::string("LISTEN ") + kChangeChannel).Ok()) {
        connection.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        continue;
      }
      RefreshAll();  // changes made while nobody listened
    }
    pollfd descriptor{PQsocket(connection->Handle()), POLLIN, 0};
    if (poll(&descriptor, 1, 200) > 0 && PQconsumeInput(connection->Handle()) == 0) {
      connection.reset();
      continue;
    }
    Drain(*connection);
  }
}

}  // namespace zr::server
