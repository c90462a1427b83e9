#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"
#include "platform/store/memory_document_store.h"
#include "platform/store/sqlite_document_store.h"

namespace zr::store_test {

// A fresh database path under the temp folder, removed with its WAL files.
class TempDatabase {
 public:
  TempDatabase();
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;
  const std::string& Path() const { return _path; }

 private:
  std::filesystem::path _folder;
  std::string _path;
};

// Drains the queue until `done()` holds or a generous deadline passes (the
// deadline only keeps a broken store from hanging the test run).
template <class Predicate>
bool DrainUntil(MainThreadQueue& queue, Predicate done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    queue.Drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Blocking forms of the store calls, for tests that check results.
struct GetResult {
  std::optional<StoreStatus> status;
  DocumentSnapshot snapshot;
};
GetResult GetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection, const std::string& id);
std::optional<StoreStatus> SetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection,
                                  const std::string& id, ValueMap document);
std::optional<StoreStatus> UpdateNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection,
                                     const std::string& id, FieldUpdates fields);
std::optional<StoreStatus> CommitNow(DocumentStore& store, MainThreadQueue& queue, WriteBatch batch);
struct QueryResult {
  std::optional<StoreStatus> status;
  QuerySnapshot snapshot;
};
QueryResult QueryNow(DocumentStore& store, MainThreadQueue& queue, Query query);
struct CountResult {
  std::optional<StoreStatus> status;
  std::int64_t count = -1;
};
CountResult CountNow(DocumentStore& store, MainThreadQueue& queue, CountQuery query);

// IDs of a query result, in result order.
std::vector<std::string> Ids(const QuerySnapshot& snapshot);

// The counted fields the conformance cases use.
StoreSchema TestSchema();

// The two backends, each with what the shared cases need from it.
class MemoryBackend {
 public:
  MemoryBackend() : _store(std::make_unique<MemoryDocumentStore>(queue)) {}
  DocumentStore& Store() { return *_store; }
  // The next read of that document fails (for the memory store: the next read).
  void BreakNextRead(const std::string& collection, const std::string& id);
  static constexpr const char* kName = "memory";
  // Its accounts are this device's (DocumentStore::ListLocalAccounts).
  static constexpr bool kKeptOnDevice = true;
  MainThreadQueue queue;

 private:
  std::unique_ptr<MemoryDocumentStore> _store;
};

class SqliteBackend {
 public:
  SqliteBackend();
  DocumentStore& Store() { return *_store; }
  // Damages the stored JSON of that document, so reading it fails.
  void BreakNextRead(const std::string& collection, const std::string& id);
  const std::string& Path() const { return _database.Path(); }
  static constexpr const char* kName = "sqlite";
  static constexpr bool kKeptOnDevice = true;
  MainThreadQueue queue;

 private:
  TempDatabase _database;
  std::unique_ptr<SqliteDocumentStore> _store;
};

// Opens another store on a backend's file, as a second process would.
std::unique_ptr<SqliteDocumentStore> OpenSqlite(MainThreadQueue& queue, const std::string& path);

// Runs SQL on the file through a connection of its own; returns false on error.
bool ExecuteSql(const std::string& path, const std::string& sql);

}  // namespace zr::store_test
