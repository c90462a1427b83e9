#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/pg_pool.h"
#include "server/pg_reads.h"

namespace zr::server {

class WatchStream;

// The document watches of this process. One connection LISTENs on the change
// channel, so a write made through any server process on the same database
// reaches the watchers here. A watched document is read again on each notice
// and offered to its streams, which send only versions newer than their last.
// When the listening connection is lost, every watched document is read again
// once it is back, so no stream stays behind on a change it missed.
class WatchHub {
 public:
  WatchHub(std::string conninfo, PgPool& pool, const PgReads& reads);
  ~WatchHub();
  WatchHub(const WatchHub&) = delete;
  WatchHub& operator=(const WatchHub&) = delete;

  void Start();
  // Stops listening; streams keep what they have.
  void Stop();

  // Registers the stream and sends it the document as it is now.
  void Add(const std::shared_ptr<WatchStream>& stream);
  void Remove(const WatchStream* stream);

 private:
  using Key = std::pair<std::string, std::string>;  // collection, id

  void Listen();
  void Drain(class PgConnection& connection);
  void Refresh(const Key& key, std::vector<std::weak_ptr<WatchStream>> streams);
  void RefreshAll();
  std::vector<std::weak_ptr<WatchStream>> StreamsOf(const Key& key);

  std::string _conninfo;
  PgPool& _pool;
  const PgReads& _reads;
  std::mutex _mutex;
  std::map<Key, std::vector<std::weak_ptr<WatchStream>>> _streams;
  std::atomic<bool> _stopping{false};
  std::thread _thread;
};

}  // namespace zr::server
