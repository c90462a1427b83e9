#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/sqlite_database.h"
#include "platform/store/value.h"

namespace zr {

// What this device knows of one server document: how it reads here (the
// server's copy with this device's queued writes applied) and the server
// version that copy started from (nullopt: not learnt yet).
struct CachedDocument {
  bool exists = false;
  ValueMap data;
  std::optional<std::int64_t> version;
};

// One acknowledged write waiting for the server: the writes of one commit,
// in the server's commit form.
struct QueuedWrite {
  std::int64_t sequence = 0;
  std::string writes;
  // Sent at least once: the server may hold it already, so it is never
  // merged with a later write.
  bool attempted = false;
};

// The remote store's local SQLite file: the documents and query answers last
// seen, the durable queue of writes the server has not taken yet, and the
// accounts made on this device. Used by the store's worker thread only.
class OfflineCache {
 public:
  static std::unique_ptr<OfflineCache> Open(const std::string& path, StoreOpenError* error);

  std::optional<CachedDocument> Document(const std::string& collection, const std::string& id);
  bool PutDocument(const std::string& collection, const std::string& id, const CachedDocument& document);
  bool ForgetDocument(const std::string& collection, const std::string& id);
  // The server version of a kept document alone (outer nullopt: none kept),
  // and a new one for it, without reading or writing its data.
  std::optional<std::optional<std::int64_t>> Version(const std::string& collection, const std::string& id);
  bool SetVersion(const std::string& collection, const std::string& id, std::optional<std::int64_t> version);

  std::optional<QueuedWrite> FirstQueued();
  std::optional<QueuedWrite> LastQueued();
  bool MarkAttempted(std::int64_t sequence);
  std::vector<QueuedWrite> AllQueued();
  std::size_t QueuedCount();
  bool Enqueue(const std::string& writes);
  bool Dequeue(std::int64_t sequence);
  bool ReplaceQueued(std::int64_t sequence, const std::string& writes);

  bool PutAnswer(const std::string& key, const std::string& answer);
  std::optional<std::string> Answer(const std::string& key);

  bool KeepLocalAccount(const std::string& id);
  std::optional<std::vector<std::string>> LocalAccounts();

  // Runs `work` in one SQLite transaction, committed when it returns true.
  template <class Work>
  bool Atomically(Work work) {
    if (!_db->BeginWrite()) return false;
    if (!work() || !_db->Commit()) {
      _db->Rollback();
      return false;
    }
    return true;
  }

 private:
  explicit OfflineCache(std::unique_ptr<SqliteDatabase> db) : _db(std::move(db)) {}
  bool Run(Statement* statement);
  std::optional<QueuedWrite> OneQueued(Statement* read);

  std::unique_ptr<SqliteDatabase> _db;
};

}  // namespace zr
