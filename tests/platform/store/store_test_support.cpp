/*
 * Lets store tests use a callback interface as if it were blocking, on files that are removed
 * afterwards. Each of the Now functions starts one operation whose callback fills a local result,
 * then drains the queue until that result has a status and returns it. An empty status therefore
 * means that no answer came. The backends and ExecuteSql work beneath the store, to break
 * documents or change the file on a separate connection.
 */
#include "store_test_support.h"

#include <atomic>

#include <sqlite3.h>
#include <unistd.h>

namespace zr::store_test {

TempDatabase::TempDatabase() {
  static std::atomic<int> counter{0};
  // The process ID keeps test processes running side by side apart, and the atomic counter does
  // the same for databases within one process.
  _folder = std::filesystem::temp_directory_path() /
            ("zr_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(_folder);
  _path = (_folder / "documents.db").string();
}

TempDatabase::~TempDatabase() {
  // The overload taking an error code reports a failed removal through it instead of throwing,
  // which in a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

GetResult GetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection, const std::string& id) {
  GetResult result;
  store.Get(collection, id, [&](StoreStatus status, const DocumentSnapshot& snapshot) {
    result.status = status;
    result.snapshot = snapshot;
  });
  DrainUntil(queue, [&] { return result.status.has_value(); });
  return result;
}

std::optional<StoreStatus> SetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection,
                                  const std::string& id, ValueMap document) {
  std::optional<StoreStatus> result;
  store.Set(collection, id, std::move(document), [&](StoreStatus status) { result = status; });
  DrainUntil(queue, [&] { return result.has_value(); });
  return result;
}

std::optional<StoreStatus> UpdateNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection,
                                     const std::string& id, FieldUpdates fields) {
  std::optional<StoreStatus> result;
  store.Update(collection, id, std::move(fields), [&](StoreStatus status) { result = status; });
  DrainUntil(queue, [&] { return result.has_value(); });
  return result;
}

std::optional<StoreStatus> CommitNow(DocumentStore& store, MainThreadQueue& queue, WriteBatch batch) {
  std::optional<StoreStatus> result;
  store.Commit(std::move(batch), [&](StoreStatus status) { result = status; });
  DrainUntil(queue, [&] { return result.has_value(); });
  return result;
}

QueryResult QueryNow(DocumentStore& store, MainThreadQueue& queue, Query query) {
  QueryResult result;
  store.RunQuery(std::move(query), [&](StoreStatus status, const QuerySnapshot& snapshot) {
    result.status = status;
    result.snapshot = snapshot;
  });
  DrainUntil(queue, [&] { return result.status.has_value(); });
  return result;
}

CountResult CountNow(DocumentStore& store, MainThreadQueue& queue, CountQuery query) {
  CountResult result;
  store.Count(std::move(query), [&](StoreStatus status, std::int64_t count) {
    result.status = status;
    result.count = count;
  });
  DrainUntil(queue, [&] { return result.status.has_value(); });
  return result;
}

std::vector<std::string> Ids(const QuerySnapshot& snapshot) {
  std::vector<std::string> ids;
  for (const DocumentSnapshot& document : snapshot.Documents) ids.push_back(document.Id);
  return ids;
}

// The index names and counts expected by the SQLite tests follow from these paths. LateBoard is
// left out on purpose for the test that registers it later, so adding it here would empty that
// test of meaning.
StoreSchema TestSchema() {
  StoreSchema schema;
  schema.equalityPaths = {"Auth.FacebookID"};
  schema.rankedPaths = {"Score"};
  schema.countedFields = {{"Counted", "Score"}};
  schema.instantPaths = {"LastLoginTime"};
  schema.lengthPaths = {"UnlockedThemes"};
  schema.searchedFields = {{"AccountInfo", "DisplayName"}};
  return schema;
}

// Ignores which document is named: the next read fails, whatever it asks for.
void MemoryBackend::BreakNextRead(const std::string&, const std::string&) { _store->FailNextReads(1); }

// The initializer uses both queue and _database, so both have to be constructed before _store.
SqliteBackend::SqliteBackend() : _store(OpenSqlite(queue, _database.Path())) {}

// Damages the stored row itself, so reads of it keep failing until the document is written anew.
// The document must exist, as the UPDATE adds no row.
void SqliteBackend::BreakNextRead(const std::string& collection, const std::string& id) {
  // Valid JSON, so the file's indexes accept it, but not a document: the
  // timestamp tag holds text.
  char* sql = sqlite3_mprintf(
      "UPDATE documents SET data = '{\"Broken\":{\"$ts\":\"noon\"}}' WHERE collection = %Q AND id = %Q",
      collection.c_str(), id.c_str());
  EXPECT_TRUE(ExecuteSql(_database.Path(), sql));
  sqlite3_free(sql);
}

std::unique_ptr<SqliteDocumentStore> OpenSqlite(MainThreadQueue& queue, const std::string& path) {
  SqliteStoreOptions options;
  options.path = path;
  options.schema = TestSchema();
  // A short interval lets listener tests see changes from other connections quickly.
  options.pollInterval = std::chrono::milliseconds(50);
  StoreOpenError error;
  auto store = SqliteDocumentStore::Open(queue, options, &error);
  // Records a failure but does not stop the test, so the caller then receives null.
  EXPECT_NE(store, nullptr) << error.message;
  return store;
}

bool ExecuteSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  // Waits up to five seconds for a lock held by an open store instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  // sqlite3_exec runs the statements of a text one after another, which the tests rely on when
  // they build an older file from a single string. It is skipped when the open failed.
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (message != nullptr) ADD_FAILURE() << sql << ": " << message;
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

}  // namespace zr::store_test
