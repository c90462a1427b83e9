#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/write_batch.h"
#include "server/db_status.h"
#include "server/pg_connection.h"
#include "server/pg_reads.h"
#include "server/top_query_cache.h"

namespace zr::server {

// A version a document must still have when the writes commit; 0 means it
// must still be absent.
struct Precondition {
  std::string collection;
  std::string id;
  std::int64_t version = 0;
};

// Who may make which write, decided inside the writing transaction with the
// stored document at hand (nullopt when it does not exist).
class WriteRules {
 public:
  virtual ~WriteRules() = default;
  // Whether Allows needs the stored document of a Set (an Update always reads it).
  virtual bool NeedsStored(const DocumentWrite& write) const = 0;
  virtual bool Allows(const DocumentWrite& write, const std::optional<ValueMap>& stored) const = 0;
};

struct CommitResult {
  DbStatus status = DbStatus::Failed;
  std::vector<std::int64_t> versions;  // the version each write left, in write order
};

// Writes several documents in one transaction: every precondition holds and
// every write is allowed and made, or nothing is written. Serialization
// failures and deadlocks are met by running the whole transaction again.
// Every write tells the top-query cache of its collection once it has ended.
class PgWriter {
 public:
  PgWriter(const PgReads& reads, TopQueryCache& topQueries) : _reads(reads), _topQueries(topQueries) {}

  CommitResult Commit(PgConnection& connection, const std::vector<DocumentWrite>& writes,
                      std::vector<Precondition> preconditions, const WriteRules& rules) const;

  // Appends `entry` to the "Friends" array of FriendsList/owner unless an
  // element already has entry's "AccountID". Ok with *appended telling which,
  // or NotFound when the list does not exist.
  DbStatus AppendFriend(PgConnection& connection, const std::string& owner, const ValueMap& entry,
                        bool* appended) const;

  // Attempts of one transaction before it gives up as Failed.
  static constexpr int kMaxAttempts = 5;

 private:
  enum class Try { Done, Again };
  Try TryCommit(PgConnection& connection, const std::vector<DocumentWrite>& writes,
                const std::vector<Precondition>& preconditions, const WriteRules& rules, CommitResult& result) const;
  DbStatus CheckPreconditions(PgConnection& connection, const std::vector<Precondition>& preconditions) const;
  // A write of the commit, made ready: its document encoded for its row.
  struct Upsert {
    const DocumentWrite* write;
    std::string document;
    std::int64_t* version;  // set once written
  };
  // Reads what the write needs (the stored document of an Update, or what
  // the rules ask to see), checks the rules and encodes the document.
  DbStatus Ready(PgConnection& connection, const DocumentWrite& write, const WriteRules& rules,
                 std::string& document) const;
  // Writes a document that must not exist yet; Conflict when it does.
  static DbStatus InsertOnly(PgConnection& connection, const DocumentWrite& write, std::string document,
                             std::int64_t& version);
  // Sends the waiting writes as one upsert and empties `upserts`; with
  // `commitAlong` the transaction commits in the same round trip (*committed
  // tells whether it did).
  static DbStatus SendUpserts(PgConnection& connection, std::vector<Upsert>& upserts, bool commitAlong,
                              bool* committed);
  // The version an upsert's result gives, or why it has none.
  static DbStatus WrittenVersion(const PgResult& result, std::int64_t& version);
  Try TryAppend(PgConnection& connection, const std::string& owner, const ValueMap& entry, bool* appended,
                DbStatus& status) const;

  const PgReads& _reads;
  TopQueryCache& _topQueries;
};

// Rules that allow every write (the server's own writes, and the admin key).
class AllowAllWrites final : public WriteRules {
 public:
  bool NeedsStored(const DocumentWrite&) const override { return false; }
  bool Allows(const DocumentWrite&, const std::optional<ValueMap>&) const override { return true; }
};

}  // namespace zr::server
