#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/query.h"
#include "server/pg_reads.h"

namespace zr::server {

// The answers of top-N queries (the leaderboards' top 20), kept by this
// process so that most never reach the database. An answer is used for at
// most `lifetime` after its read began. A write made through this process
// drops the kept answers of its collection once it has ended, so a caller
// here reads its own writes; writes made through other processes show within
// the lifetime.
//
// A read that began before a write here ended may have missed it: such an
// answer is not kept (each collection counts its writes, and the count taken
// before the read must still hold when it is stored).
class TopQueryCache {
 public:
  using Clock = std::chrono::steady_clock;
  using Documents = std::shared_ptr<const std::vector<StoredDocument>>;

  // Where a read of a query starts: give it back to Store.
  struct Ticket {
    std::uint64_t writes = 0;
    Clock::time_point began;
  };

  // A zero lifetime keeps nothing.
  explicit TopQueryCache(std::chrono::milliseconds lifetime) : _lifetime(lifetime) {}

  // Only top-N queries of at most kMaxRows rows are kept.
  static bool Keeps(const Query& query);
  static constexpr std::int64_t kMaxRows = 100;

  // The kept answer, or nullptr.
  Documents Find(const Query& query);
  Ticket Begin(const std::string& collection);
  void Store(const Query& query, const Ticket& ticket, std::vector<StoredDocument> documents);
  // After every write to the collection, whatever its outcome.
  void AfterWrite(const std::string& collection);

 private:
  struct Entry {
    Documents documents;
    Clock::time_point expires;
  };
  static constexpr std::size_t kMaxEntries = 256;

  const std::chrono::milliseconds _lifetime;
  std::mutex _mutex;
  std::map<std::string, Entry, std::less<>> _entries;         // by Key(query)
  std::map<std::string, std::uint64_t, std::less<>> _writes;  // by collection
};

}  // namespace zr::server
