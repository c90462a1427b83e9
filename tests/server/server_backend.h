#pragma once

// The store conformance cases run against the server too: the case files of
// tests/platform/store are compiled again with this header naming the backend.
#include <memory>

#include <gtest/gtest.h>
#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/remote_document_store.h"
#include "server_harness.h"

namespace zr::store_test {

// A fresh database, a server process on it, and the remote store with the
// admin key (the cases use every collection and ID, as the game never does).
class ServerBackend {
 public:
  ServerBackend();
  DocumentStore& Store() { return *_store; }
  // Damages the stored document in the table, so reading it fails.
  void BreakNextRead(const std::string& collection, const std::string& id);
  static constexpr const char* kName = "server";
  // Its cache file keeps the accounts made on this device.
  static constexpr bool kKeptOnDevice = true;
  MainThreadQueue queue;

 private:
  server_test::TestDatabase _database;
  server_test::ServerProcess _server;
  server_test::CacheFile _cache;
  std::unique_ptr<RemoteDocumentStore> _store;
};

using Backends = testing::Types<ServerBackend>;

}  // namespace zr::store_test
