#include "server/pg_writer.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/store/field_path.h"
#include "platform/store/store_checks.h"
#include "platform/store/store_names.h"
#include "server/pg_document_codec.h"

namespace zr::server {
namespace {

constexpr const char* kUpsert =
    "INSERT INTO documents (collection, id, version, data) VALUES ($1, $2::bytea, 1, $3::jsonb) "
    "ON CONFLICT (collection, id) DO UPDATE SET data = EXCLUDED.data, version = documents.version + 1 "
    "RETURNING version";
constexpr const char* kInsertOnly =
    "INSERT INTO documents (collection, id, version, data) VALUES ($1, $2::bytea, 1, $3::jsonb) "
    "ON CONFLICT (collection, id) DO NOTHING RETURNING version";

// A failure that running the transaction again may cure.
bool Retryable(DbStatus status, const PgConnection& connection) {
  return status == DbStatus::Contended && !connection.Broken();
}

}  // namespace

DbStatus PgWriter::CheckPreconditions(PgConnection& connection, const std::vector<Precondition>& preconditions) const {
  for (const Precondition& precondition : preconditions) {
    DocumentRead read = _reads.Read(connection, precondition.collection, precondition.id, true);
    if (read.status != DbStatus::Ok && read.status != DbStatus::NotFound) return read.status;
    if (read.document.version != precondition.version) return DbStatus::Conflict;
  }
  return DbStatus::Ok;
}

DbStatus PgWriter::Write(PgConnection& connection, const DocumentWrite& write, bool insertOnly, const WriteRules& rules,
                         std::int64_t& version, bool* committed, PgResult* deferTo) const {
  std::optional<ValueMap> stored;
  if (write.kind == DocumentWrite::Kind::Update || rules.NeedsStored(write)) {
    DocumentRead read = _reads.Read(connection, write.collection, write.id, true);
    if (read.status == DbStatus::Ok)
      stored = std::move(read.document.data);
    else if (read.status != DbStatus::NotFound)
      return read.status;
  }
  if (!rules.Allows(write, stored)) return DbStatus::Forbidden;
  PreparedWrite prepared = PrepareWrite(write, stored);
  if (prepared.status == StoreStatus::NotFound) return DbStatus::NotFound;
  if (prepared.status != StoreStatus::Ok) return DbStatus::Invalid;
  PgParams params = PgParams().Text(write.collection).Bytes(write.id).Text(EncodeForPg(prepared.document));
  // An insert-only write may find the document made meanwhile, and must then
  // roll back: it never commits along, nor waits for a later statement.
  if (deferTo != nullptr && !insertOnly) {
    return connection.Defer(kUpsert, std::move(params), deferTo) ? DbStatus::Ok : FromFailure(deferTo->Failure());
  }
  bool commitAlong = committed != nullptr && !insertOnly;
  PgFailure commitFailure = PgFailure::None;
  PgResult result = commitAlong ? connection.ExecAndCommit(kUpsert, params, &commitFailure)
                                : connection.Exec(insertOnly ? kInsertOnly : kUpsert, params);
  DbStatus status = WrittenVersion(result, version);
  if (status != DbStatus::Ok) return status;
  if (commitAlong && commitFailure != PgFailure::None) return FromFailure(commitFailure);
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
  result = CommitResult{};
  if (!connection.Begin()) {
    result.status = DbStatus::Unavailable;
    return Try::Done;
  }
  DbStatus status = CheckPreconditions(connection, preconditions);
  // Documents that must still be absent are created insert-only, until written once.
  std::set<std::pair<std::string, std::string>> mustBeNew;
  for (const Precondition& p : preconditions) {
    if (p.version == 0) mustBeNew.insert({p.collection, p.id});
  }
  // A write before the last goes out with the statement after it (the next
  // write's read or upsert), so a commit of a record and a row takes two
  // round trips, not three; its result arrives then.
  std::vector<PgResult> sentLater(writes.size());
  std::vector<bool> isSentLater(writes.size(), false);
  bool committed = false;
  result.versions.assign(writes.size(), 0);
  for (std::size_t i = 0; i < writes.size() && status == DbStatus::Ok; ++i) {
    const DocumentWrite& write = writes[i];
    bool insertOnly = mustBeNew.erase({write.collection, write.id}) > 0;
    bool last = i + 1 == writes.size();
    isSentLater[i] = !last && !insertOnly;
    status = Write(connection, write, insertOnly, rules, result.versions[i], last ? &committed : nullptr,
                   isSentLater[i] ? &sentLater[i] : nullptr);
  }
  PgFailure failure = PgFailure::None;
  if (status == DbStatus::Ok && !committed && !connection.Commit(&failure)) status = FromFailure(failure);
  for (std::size_t i = 0; i < writes.size() && status == DbStatus::Ok; ++i) {
    if (isSentLater[i]) status = WrittenVersion(sentLater[i], result.versions[i]);
  }
  if (status != DbStatus::Ok) connection.Rollback();
  result.status = status;
  return Retryable(status, connection) ? Try::Again : Try::Done;
}

CommitResult PgWriter::Commit(PgConnection& connection, const std::vector<DocumentWrite>& writes,
                              std::vector<Precondition> preconditions, const WriteRules& rules) const {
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
  DocumentRead list = _reads.Read(connection, "FriendsList", owner, true);
  status = list.status;
  if (status != DbStatus::Ok) {
    connection.Rollback();
    return Retryable(status, connection) ? Try::Again : Try::Done;
  }
  ValueArray friends;
  if (const Value* stored = FindPath(list.document.data, "Friends"); stored && stored->If<ValueArray>()) {
    friends = *stored->If<ValueArray>();
  }
  const Value& id = entry.at("AccountID");
  bool present = std::any_of(friends.begin(), friends.end(), [&](const Value& item) {
    const ValueMap* map = item.If<ValueMap>();
    return map != nullptr && map->contains("AccountID") && map->at("AccountID") == id;
  });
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
  status = Write(connection, write, false, AllowAllWrites(), version, &committed);
  PgFailure failure = PgFailure::None;
  if (status == DbStatus::Ok && !committed && !connection.Commit(&failure)) status = FromFailure(failure);
  if (status != DbStatus::Ok) connection.Rollback();
  *appended = status == DbStatus::Ok;
  return Retryable(status, connection) ? Try::Again : Try::Done;
}

DbStatus PgWriter::AppendFriend(PgConnection& connection, const std::string& owner, const ValueMap& entry,
                                bool* appended) const {
  if (!IsValidDocumentId(owner) || !entry.contains("AccountID")) return DbStatus::Invalid;
  DbStatus status = DbStatus::Failed;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (TryAppend(connection, owner, entry, appended, status) == Try::Done) break;
  }
  _topQueries.AfterWrite("FriendsList");
  return status;
}

}  // namespace zr::server
