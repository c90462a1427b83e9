#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/pg_connection.h"
#include "server/pg_pool.h"
#include "server/pg_reads.h"

namespace zr::server {

class WatchStream;

// The document watches of this process. Each watched document has a row in
// the watches table (with this process as its holder and a lease that is
// renewed while it runs), and the trigger announces a write on the change
// channel only for documents that have such a row, so unwatched writes never
// queue for the notification lock. One connection LISTENs, so a write made
// through any server process on the same database reaches the watchers here.
// A watched document is read again on each notice and offered to its
// streams, which send only versions newer than their last. It is also read
// once more a second after its row is made (a write whose trigger ran just
// before the row existed), and every document again whenever the listening
// connection comes back, so no stream stays behind on a change.
class WatchHub {
 public:
  WatchHub(std::string conninfo, PgPool& pool, const PgReads& reads);
  ~WatchHub();
  WatchHub(const WatchHub&) = delete;
  WatchHub& operator=(const WatchHub&) = delete;

  void Start();
  // Stops listening and removes this process's rows; streams keep what they have.
  void Stop();

  // Registers the stream and sends it the document as it is now.
  void Add(const std::shared_ptr<WatchStream>& stream);
  void Remove(const WatchStream* stream);

 private:
  using Key = std::pair<std::string, std::string>;  // collection, id
  struct RowChange {
    bool add;
    Key key;
  };

  void Listen();
  bool Reconnect(std::unique_ptr<PgConnection>& connection);
  bool ApplyRowChanges(PgConnection& connection);
  bool RenewLease(PgConnection& connection);
  void Drain(PgConnection& connection);
  void RunDueRechecks();
  void Refresh(const Key& key, std::vector<std::weak_ptr<WatchStream>> streams);
  std::vector<std::weak_ptr<WatchStream>> StreamsOf(const Key& key);

  std::string _conninfo;
  PgPool& _pool;
  const PgReads& _reads;
  std::string _holder;  // this process, in the watches table
  std::mutex _mutex;
  std::map<Key, std::vector<std::weak_ptr<WatchStream>>> _streams;
  std::deque<RowChange> _rowChanges;
  std::vector<std::pair<std::chrono::steady_clock::time_point, Key>> _rechecks;
  std::atomic<bool> _stopping{false};
  std::atomic<bool> _listening{false};
  std::thread _thread;
};

}  // namespace zr::server
