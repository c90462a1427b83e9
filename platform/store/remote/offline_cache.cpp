/*
 * Keeps a device's view of the server in one SQLite file: documents with the version they started
 * from, a queue of unsent writes, answers by key and local account IDs. Open creates the missing
 * tables and returns an object that owns the open database. Reads step a prepared statement and
 * copy the row out; changes bind their values and go through Run, whose bool tells whether the
 * statement finished. Callers group changes with Atomically so that queue and documents move
 * together. Queue rows are addressed by their sequence, which also gives their order.
 */
#include "platform/store/remote/offline_cache.h"

#include "platform/store/value_json.h"

namespace zr {
namespace {

// Run one by one at every Open; IF NOT EXISTS keeps the rows of an earlier run. AUTOINCREMENT does
// not hand out a sequence again, even after the highest row is deleted, so a sequence that a
// caller still holds cannot come to mean a newer write. A NULL version means not learnt yet, which
// is different from version 0.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS cached_documents (collection TEXT NOT NULL, id TEXT NOT NULL, "
    "present INTEGER NOT NULL, data TEXT NOT NULL, version INTEGER, PRIMARY KEY (collection, id))",
    "CREATE TABLE IF NOT EXISTS queued_writes (sequence INTEGER PRIMARY KEY AUTOINCREMENT, writes TEXT NOT NULL, "
    "attempted INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS cached_answers (key TEXT PRIMARY KEY, answer TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS local_accounts (position INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE)",
};

}  // namespace

std::unique_ptr<OfflineCache> OfflineCache::Open(const std::string& path, StoreOpenError* error) {
  std::unique_ptr<SqliteDatabase> db = SqliteDatabase::Open(path, SqliteOpenMode{}, error);
  if (db == nullptr) return nullptr;
  for (const char* sql : kSchema) {
    if (!db->Execute(sql)) {
      // A table that cannot be made ends the opening: the caller gets the database's own failure,
      // and the connection goes away with db.
      if (error != nullptr) *error = db->Failure("preparing the offline cache");
      return nullptr;
    }
  }
  return std::unique_ptr<OfflineCache>(new OfflineCache(std::move(db)));
}

// Steps a statement whose values are already bound. Done is how a statement without result rows
// ends, so both a Row and an Error give false.
bool OfflineCache::Run(Statement* statement) {
  if (statement == nullptr) return false;
  StatementScope scope(*statement);
  return statement->Next() == Statement::Step::Done;
}

std::optional<CachedDocument> OfflineCache::Document(const std::string& collection, const std::string& id) {
  Statement* read = _db->Prepare(
      "SELECT present, data, version, version IS NULL FROM cached_documents WHERE collection = ?1 AND id = ?2");
  if (read == nullptr) return std::nullopt;
  StatementScope scope(*read);
  read->Bind(1, collection).Bind(2, id);
  if (read->Next() != Statement::Step::Row) return std::nullopt;
  std::optional<ValueMap> data = DecodeDocumentJson(read->Text(1));
  if (!data) return std::nullopt;  // a damaged row is a document not seen
  CachedDocument document{read->Integer(0) != 0, std::move(*data), std::nullopt};
  // SQLite reads a NULL integer column as 0, so the query asks for version IS NULL as its fourth
  // column. A stored version 0 gives 0 there and is taken over; a NULL gives 1 and leaves the
  // version empty.
  if (read->Integer(3) == 0) document.version = read->Integer(2);
  return document;
}

bool OfflineCache::PutDocument(const std::string& collection, const std::string& id, const CachedDocument& document) {
  std::optional<std::string> json = EncodeDocumentJson(document.data);
  // The NULL form has no fifth parameter, so that one is bound only when there is a version.
  // REPLACE writes the whole row: storing a document without a version erases the version kept
  // before.
  Statement* write = _db->Prepare(document.version
                                      ? "INSERT OR REPLACE INTO cached_documents VALUES (?1, ?2, ?3, ?4, ?5)"
                                      : "INSERT OR REPLACE INTO cached_documents VALUES (?1, ?2, ?3, ?4, NULL)");
  if (!json || write == nullptr) return false;
  write->Bind(1, collection).Bind(2, id).Bind(3, std::int64_t{document.exists}).Bind(4, *json);
  if (document.version) write->Bind(5, *document.version);
  return Run(write);
}

std::optional<std::optional<std::int64_t>> OfflineCache::Version(const std::string& collection,
                                                                  const std::string& id) {
  Statement* read =
      _db->Prepare("SELECT version, version IS NULL FROM cached_documents WHERE collection = ?1 AND id = ?2");
  if (read == nullptr) return std::nullopt;
  StatementScope scope(*read);
  read->Bind(1, collection).Bind(2, id);
  if (read->Next() != Statement::Step::Row) return std::nullopt;
  // The row is there but its version is NULL: the outer optional is filled and the inner one
  // empty. A plain nullopt here would read as no row at all.
  if (read->Integer(1) != 0) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(read->Integer(0));
}

bool OfflineCache::SetVersion(const std::string& collection, const std::string& id,
                              std::optional<std::int64_t> version) {
  // An UPDATE that matches no row still ends in Done, so true does not prove that the document is
  // kept here.
  Statement* write =
      _db->Prepare(version ? "UPDATE cached_documents SET version = ?3 WHERE collection = ?1 AND id = ?2"
                           : "UPDATE cached_documents SET version = NULL WHERE collection = ?1 AND id = ?2");
  if (write == nullptr) return false;
  write->Bind(1, collection).Bind(2, id);
  if (version) write->Bind(3, *version);
  return Run(write);
}

bool OfflineCache::ForgetDocument(const std::string& collection, const std::string& id) {
  Statement* remove = _db->Prepare("DELETE FROM cached_documents WHERE collection = ?1 AND id = ?2");
  if (remove == nullptr) return false;
  remove->Bind(1, collection).Bind(2, id);
  return Run(remove);
}

std::optional<QueuedWrite> OfflineCache::FirstQueued() {
  return OneQueued(_db->Prepare("SELECT sequence, writes, attempted FROM queued_writes ORDER BY sequence LIMIT 1"));
}

std::optional<QueuedWrite> OfflineCache::LastQueued() {
  return OneQueued(
      _db->Prepare("SELECT sequence, writes, attempted FROM queued_writes ORDER BY sequence DESC LIMIT 1"));
}

// Takes the statement just as Prepare returned it, which is why FirstQueued and LastQueued have no
// null check. The text is copied into a string because the row's memory belongs to the statement.
std::optional<QueuedWrite> OfflineCache::OneQueued(Statement* read) {
  if (read == nullptr) return std::nullopt;
  StatementScope scope(*read);
  if (read->Next() != Statement::Step::Row) return std::nullopt;
  return QueuedWrite{read->Integer(0), std::string(read->Text(1)), read->Integer(2) != 0};
}

bool OfflineCache::MarkAttempted(std::int64_t sequence) {
  Statement* update = _db->Prepare("UPDATE queued_writes SET attempted = 1 WHERE sequence = ?1");
  if (update == nullptr) return false;
  update->Bind(1, sequence);
  return Run(update);
}

std::vector<QueuedWrite> OfflineCache::AllQueued() {
  std::vector<QueuedWrite> all;
  Statement* read = _db->Prepare("SELECT sequence, writes, attempted FROM queued_writes ORDER BY sequence");
  if (read == nullptr) return all;
  StatementScope scope(*read);
  while (read->Next() == Statement::Step::Row) {
    all.push_back({read->Integer(0), std::string(read->Text(1)), read->Integer(2) != 0});
  }
  return all;
}

std::size_t OfflineCache::QueuedCount() {
  Statement* count = _db->Prepare("SELECT count(*) FROM queued_writes");
  if (count == nullptr) return 0;
  StatementScope scope(*count);
  return count->Next() == Statement::Step::Row ? static_cast<std::size_t>(count->Integer(0)) : 0;
}

bool OfflineCache::Enqueue(const std::string& writes) {
  // The column default makes attempted 0 and SQLite picks the sequence, so the new row sorts last
  // and may still be merged with.
  Statement* insert = _db->Prepare("INSERT INTO queued_writes (writes) VALUES (?1)");
  if (insert == nullptr) return false;
  insert->Bind(1, writes);
  return Run(insert);
}

bool OfflineCache::Dequeue(std::int64_t sequence) {
  Statement* remove = _db->Prepare("DELETE FROM queued_writes WHERE sequence = ?1");
  if (remove == nullptr) return false;
  remove->Bind(1, sequence);
  return Run(remove);
}

bool OfflineCache::ReplaceQueued(std::int64_t sequence, const std::string& writes) {
  // Sequence and attempted stay as they are, so the entry holds its place: replacing 4 in a queue
  // of 3, 4, 5 leaves it between 3 and 5.
  Statement* update = _db->Prepare("UPDATE queued_writes SET writes = ?2 WHERE sequence = ?1");
  if (update == nullptr) return false;
  update->Bind(1, sequence).Bind(2, writes);
  return Run(update);
}

bool OfflineCache::PutAnswer(const std::string& key, const std::string& answer) {
  Statement* write = _db->Prepare("INSERT OR REPLACE INTO cached_answers VALUES (?1, ?2)");
  if (write == nullptr) return false;
  write->Bind(1, key).Bind(2, answer);
  return Run(write);
}

std::optional<std::string> OfflineCache::Answer(const std::string& key) {
  Statement* read = _db->Prepare("SELECT answer FROM cached_answers WHERE key = ?1");
  if (read == nullptr) return std::nullopt;
  StatementScope scope(*read);
  read->Bind(1, key);
  if (read->Next() != Statement::Step::Row) return std::nullopt;
  return std::string(read->Text(0));
}

bool OfflineCache::KeepLocalAccount(const std::string& id) {
  // The UNIQUE id turns a repeated account into an ignored insert: it keeps its first position,
  // and the call still returns true.
  Statement* insert = _db->Prepare("INSERT OR IGNORE INTO local_accounts (id) VALUES (?1)");
  if (insert == nullptr) return false;
  insert->Bind(1, id);
  return Run(insert);
}

std::optional<std::vector<std::string>> OfflineCache::LocalAccounts() {
  Statement* read = _db->Prepare("SELECT id FROM local_accounts ORDER BY position");
  if (read == nullptr) return std::nullopt;
  StatementScope scope(*read);
  std::vector<std::string> ids;
  Statement::Step step;
  while ((step = read->Next()) == Statement::Step::Row) ids.emplace_back(read->Text(0));
  // Tells a read that broke off from an empty table: an error gives nullopt, no rows give an empty
  // list.
  if (step == Statement::Step::Error) return std::nullopt;
  return ids;
}

}  // namespace zr
