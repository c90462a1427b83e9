/*
 * Writes documents in transactions that are run again when they lose to another writer. Commit and
 * AppendFriend check their input and loop over TryCommit and TryAppend, each call of which is one
 * whole transaction. Inside it, stored documents are read under a row lock, Ready turns a write
 * into its final JSON text, and SendUpserts sends the texts in groups, the last group together
 * with the commit. An Upsert only points at its write and its version slot, so both must stay in
 * place until it is sent. Once the tries are over, _topQueries is told which collections were
 * written.
 */
#include "server/pg_writer.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/log.h"
#include "platform/store/field_path.h"
#include "platform/store/store_checks.h"
#include "platform/store/store_names.h"
#include "server/pg_document_codec.h"

namespace zr::server {
namespace {

// A first write gives version 1, since 0 means that the document does not exist. When the row is
// already there, nothing is returned, and WrittenVersion reads that as a conflict.
constexpr const char* kInsertOnly =
    "INSERT INTO documents (collection, id, version, data) VALUES ($1, $2::bytea, 1, $3::jsonb) "
    "ON CONFLICT (collection, id) DO NOTHING RETURNING version";
// Rows of one upsert at most: each count is a statement prepared apart.
constexpr std::size_t kMaxUpsertRows = 16;

// One statement for several documents: a commit of a record and a row starts
// the statement (and its generated columns) once, not twice.
std::string UpsertText(std::size_t rows) {
  // Each row takes three parameters: row 0 uses $1 to $3, row 1 uses $4 to $6. The version is the
  // constant 1 and needs none.
  std::string sql = "INSERT INTO documents (collection, id, version, data) VALUES ";
  for (std::size_t row = 0; row < rows; ++row) {
    std::string first = std::to_string(3 * row + 1);
    sql += (row > 0 ? ", ($" : "($") + first + ", $" + std::to_string(3 * row + 2) + "::bytea, 1, $" +
           std::to_string(3 * row + 3) + "::jsonb)";
  }
  // An existing row counts up from its own stored version. PostgreSQL refuses to update one row
  // twice in such a statement, so a document may appear only once per upsert; TryCommit sees to
  // that.
  return sql +
         " ON CONFLICT (collection, id) DO UPDATE SET data = EXCLUDED.data, version = documents.version + 1 "
         "RETURNING collection, id, version";
}

// Each row count's text, made once rather than on every commit.
const std::string& UpsertOf(std::size_t rows) {
  // The index is the row count itself, so entry 0 stays empty and callers must pass 1 to
  // kMaxUpsertRows. A static local is initialised once even when several threads arrive together.
  static const std::array<std::string, kMaxUpsertRows + 1> texts = [] {
    std::array<std::string, kMaxUpsertRows + 1> made;
    for (std::size_t count = 1; count <= kMaxUpsertRows; ++count) made[count] = UpsertText(count);
    return made;
  }();
  return texts[rows];
}

// A failure that running the transaction again may cure.
bool Retryable(DbStatus status, const PgConnection& connection) {
  // Another try needs the same connection, so a broken one ends the loop even after contention.
  return status == DbStatus::Contended && !connection.Broken();
}

}  // namespace

DbStatus PgWriter::CheckPreconditions(PgConnection& connection, const std::vector<Precondition>& preconditions) const {
  for (const Precondition& precondition : preconditions) {
    // The last argument locks the row, so a version that matches here still matches at the commit.
    // An absent document has version 0 and no row to lock, which is why TryCommit creates those
    // insert-only.
    DocumentRead read = _reads.Read(connection, precondition.collection, precondition.id, true);
    if (read.status != DbStatus::Ok && read.status != DbStatus::NotFound) return read.status;
    if (read.document.version != precondition.version) return DbStatus::Conflict;
  }
  return DbStatus::Ok;
}

DbStatus PgWriter::Ready(PgConnection& connection, const DocumentWrite& write, const WriteRules& rules,
                         std::string& document) const {
  std::optional<ValueMap> stored;
  // Other writes skip the read unless the rules need the stored document. The read locks the row,
  // so what is prepared from it cannot be outdated by another writer before the commit.
  if (write.kind == DocumentWrite::Kind::Update || rules.NeedsStored(write)) {
    DocumentRead read = _reads.Read(connection, write.collection, write.id, true);
    if (read.status == DbStatus::Ok)
      stored = std::move(read.document.data);
    else if (read.status != DbStatus::NotFound)
      return read.status;
  }
  // The rules come before the preparation, so a write that is not allowed is Forbidden even when
  // its document does not exist.
  if (!rules.Allows(write, stored)) return DbStatus::Forbidden;
  PreparedWrite prepared = PrepareWrite(write, stored);
  if (prepared.status == StoreStatus::NotFound) return DbStatus::NotFound;
  if (prepared.status != StoreStatus::Ok) return DbStatus::Invalid;
  document = EncodeForPg(prepared.document);
  return DbStatus::Ok;
}

DbStatus PgWriter::InsertOnly(PgConnection& connection, const DocumentWrite& write, std::string document,
                              std::int64_t& version) {
  PgParams params = PgParams().Text(write.collection).Bytes(write.id).Text(std::move(document));
  return WrittenVersion(connection.Exec(kInsertOnly, params), version);
}

DbStatus PgWriter::SendUpserts(PgConnection& connection, std::vector<Upsert>& upserts, bool commitAlong,
                               bool* committed) {
  // With nothing to send there is no commit either: *committed stays as it was, and the caller has
  // to commit itself.
  if (upserts.empty()) return DbStatus::Ok;
  PgParams params;
  for (Upsert& upsert : upserts) {
    // The text is moved out, so a group can be sent only once; a new try prepares its documents
    // again.
    params.Text(upsert.write->collection).Bytes(upsert.write->id).Text(std::move(upsert.document));
  }
  const std::string& sql = UpsertOf(upserts.size());
  PgFailure commitFailure = PgFailure::None;
  // The commit reports its failure apart from the statement's, as the rows can come back fine and
  // the commit still fail. committed may be null when commitAlong is false.
  PgResult result = commitAlong ? connection.ExecAndCommit(sql, params, &commitFailure) : connection.Exec(sql, params);
  if (!result.Ok()) return FromFailure(result.Failure());
  // Each document must give back exactly one row, or some version slot would stay unset.
  if (result.Rows() != static_cast<int>(upserts.size())) return DbStatus::Failed;
  // Rows are matched by document, not by position: RETURNING promises no order.
  for (int row = 0; row < result.Rows(); ++row) {
    auto written = std::find_if(upserts.begin(), upserts.end(), [&](const Upsert& upsert) {
      return result.Text(row, 0) == upsert.write->collection && result.Bytes(row, 1) == upsert.write->id;
    });
    if (written == upserts.end()) return DbStatus::Failed;
    *written->version = result.Int(row, 2);
  }
  upserts.clear();
  if (commitFailure != PgFailure::None) return FromFailure(commitFailure);
  if (commitAlong) *committed = true;
  return DbStatus::Ok;
}

DbStatus PgWriter::WrittenVersion(const PgResult& result, std::int64_t& version) {
  if (!result.Ok()) return FromFailure(result.Failure());
  if (result.Rows() != 1) return DbStatus::Conflict;  // insert-only met a document made meanwhile
  version = result.Int(0, 0);
  return DbStatus::Ok;
}

PgWriter::Try PgWriter::TryCommit(PgConnection& connection, const std::vector<DocumentWrite>& writes,
                                  const std::vector<Precondition>& preconditions, const WriteRules& rules,
                                  CommitResult& result) const {
  // Clears what an earlier try left behind.
  result = CommitResult{};
  if (!connection.Begin()) {
    result.status = DbStatus::Unavailable;
    return Try::Done;
  }
  DbStatus status = CheckPreconditions(connection, preconditions);
  // Documents that must still be absent are created insert-only, until written once.
  std::set<std::pair<std::string, std::string>> mustBeNew;
  // The check above found these documents absent but could not lock them. Another writer may
  // create one before this transaction does, and an upsert would silently overwrite it.
  for (const Precondition& p : preconditions) {
    if (p.version == 0) mustBeNew.insert({p.collection, p.id});
  }
  // Writes of different documents wait to go in one upsert, the last one
  // committing along. A write of a document already waiting sends what waits
  // first, so it reads (and overwrites) that write.
  std::vector<Upsert> waiting;
  bool committed = false;
  // Sized once for the whole try: the waiting upserts keep pointers to these elements, which
  // growing the vector would invalidate.
  result.versions.assign(writes.size(), 0);
  for (std::size_t i = 0; i < writes.size() && status == DbStatus::Ok; ++i) {
    const DocumentWrite& write = writes[i];
    bool again = std::any_of(waiting.begin(), waiting.end(), [&](const Upsert& upsert) {
      return upsert.write->collection == write.collection && upsert.write->id == write.id;
    });
    // A full group is sent as well, since UpsertOf has no text for more rows. These groups go
    // without the commit because a write is still to come.
    if (again || waiting.size() == kMaxUpsertRows) status = SendUpserts(connection, waiting, false, nullptr);
    std::string document;
    if (status == DbStatus::Ok) status = Ready(connection, write, rules, document);
    if (status != DbStatus::Ok) break;
    // erase finds the document only at its first write. With a precondition of version 0 and two
    // writes of one document, the first is inserted at once as version 1; the second reads that
    // row and goes into an upsert, giving version 2.
    if (mustBeNew.erase({write.collection, write.id}) > 0) {
      status = InsertOnly(connection, write, std::move(document), result.versions[i]);
    } else {
      waiting.push_back(Upsert{&write, std::move(document), &result.versions[i]});
    }
  }
  if (status == DbStatus::Ok) status = SendUpserts(connection, waiting, true, &committed);
  PgFailure failure = PgFailure::None;
  // Reached without a commit when nothing was waiting, for example when every write was
  // insert-only.
  if (status == DbStatus::Ok && !committed && !connection.Commit(&failure)) status = FromFailure(failure);
  if (status != DbStatus::Ok) connection.Rollback();
  result.status = status;
  // Only contention is worth another try. A failed precondition is a Conflict and goes back to the
  // caller at once.
  return Retryable(status, connection) ? Try::Again : Try::Done;
}

CommitResult PgWriter::Commit(PgConnection& connection, const std::vector<DocumentWrite>& writes,
                              std::vector<Precondition> preconditions, const WriteRules& rules) const {
  // An empty list of writes is Invalid, even when there are preconditions to check.
  bool valid = !writes.empty() && std::all_of(writes.begin(), writes.end(), IsValidWrite) &&
               std::all_of(preconditions.begin(), preconditions.end(), [](const Precondition& p) {
                 return IsValidDocumentRef(p.collection, p.id) && p.version >= 0;
               });
  if (!valid) return CommitResult{DbStatus::Invalid, {}};
  // One lock order for every transaction, so two never wait on each other.
  std::sort(preconditions.begin(), preconditions.end(), [](const Precondition& a, const Precondition& b) {
    return std::tie(a.collection, a.id) < std::tie(b.collection, b.id);
  });
  CommitResult result;
  bool done = false;
  for (int attempt = 0; attempt < kMaxAttempts && !done; ++attempt) {
    done = TryCommit(connection, writes, preconditions, rules, result) == Try::Done;
  }
  // The result still holds the status of the last try, so the caller sees the contention.
  if (!done) Log("Store server: a write gave up after repeated conflicts");
  // Whatever the outcome: a commit whose answer was lost may still have been made.
  for (const DocumentWrite& write : writes) _topQueries.AfterWrite(write.collection);
  return result;
}

PgWriter::Try PgWriter::TryAppend(PgConnection& connection, const std::string& owner, const ValueMap& entry,
                                  bool* appended, DbStatus& status) const {
  *appended = false;
  if (!connection.Begin()) {
    status = DbStatus::Unavailable;
    return Try::Done;
  }
  // The lock makes two appends to one list take turns. Without it both could read the same list,
  // and the later write would drop the other's entry.
  DocumentRead list = _reads.Read(connection, "FriendsList", owner, true);
  status = list.status;
  // A missing list is reported as NotFound and is not created here.
  if (status != DbStatus::Ok) {
    connection.Rollback();
    return Retryable(status, connection) ? Try::Again : Try::Done;
  }
  // A missing field, or one that is not an array, counts as an empty list, so the entry becomes
  // its first element.
  ValueArray friends;
  if (const Value* stored = FindPath(list.document.data, "Friends"); stored && stored->If<ValueArray>()) {
    friends = *stored->If<ValueArray>();
  }
  // Relies on AppendFriend having checked that the entry has this key.
  const Value& id = entry.at("AccountID");
  bool present = std::any_of(friends.begin(), friends.end(), [&](const Value& item) {
    // Items that are not maps or have no AccountID cannot match; they stay in the list as they
    // are.
    const ValueMap* map = item.If<ValueMap>();
    return map != nullptr && map->contains("AccountID") && map->at("AccountID") == id;
  });
  // The status is still Ok from the read, so the caller gets Ok with *appended false. The rollback
  // only ends the transaction and frees the lock, as nothing was written.
  if (present) {
    connection.Rollback();
    return Try::Done;
  }
  friends.emplace_back(entry);
  std::int64_t version = 0;
  DocumentWrite write;
  write.kind = DocumentWrite::Kind::Update;
  write.collection = "FriendsList";
  write.id = owner;
  write.fields.emplace("Friends", Value(std::move(friends)));
  bool committed = false;
  std::string document;
  // Being an update, this reads the document again, but in the same transaction and under the lock
  // already held, so the list cannot have changed since the first read.
  status = Ready(connection, write, AllowAllWrites(), document);
  std::vector<Upsert> upserts;
  if (status == DbStatus::Ok) {
    upserts.push_back(Upsert{&write, std::move(document), &version});
    status = SendUpserts(connection, upserts, true, &committed);
  }
  PgFailure failure = PgFailure::None;
  if (status == DbStatus::Ok && !committed && !connection.Commit(&failure)) status = FromFailure(failure);
  // This also follows a failed commit, so the connection is not left inside a transaction.
  if (status != DbStatus::Ok) connection.Rollback();
  *appended = status == DbStatus::Ok;
  return Retryable(status, connection) ? Try::Again : Try::Done;
}

DbStatus PgWriter::AppendFriend(PgConnection& connection, const std::string& owner, const ValueMap& entry,
                                bool* appended) const {
  // This returns before any try, so *appended is not set.
  if (!IsValidDocumentId(owner) || !entry.contains("AccountID")) return DbStatus::Invalid;
  DbStatus status = DbStatus::Failed;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // When every try meets contention, the loop runs out and the status of the last one is
    // returned.
    if (TryAppend(connection, owner, entry, appended, status) == Try::Done) break;
  }
  // Called after a failure or an entry already present too, as an error does not prove that the
  // commit was not made.
  _topQueries.AfterWrite("FriendsList");
  return status;
}

}  // namespace zr::server
