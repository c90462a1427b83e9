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

  std::optional<QueuedWrite> FirstQueued();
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

  std::unique_ptr<SqliteDatabase> _db;
};

}  // namespace zr
