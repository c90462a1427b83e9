#pragma once

// What the server tests share: the throw-away PostgreSQL cluster (started by
// tools/pg_test_cluster.sh through CTest's fixture), a fresh database per
// test, server processes on it, remote stores on them and direct SQL.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/http_client.h"
#include "platform/store/remote/remote_document_store.h"

struct pg_conn;

namespace zr::server_test {

// libpq connection string of the test cluster's database `name`.
std::string ClusterConninfo(const std::string& name);

// A database of its own, made from the cluster's template, dropped at the end.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& Name() const { return _name; }
  std::string Conninfo() const { return ClusterConninfo(_name); }

 private:
  std::string _name;
};

// SQL run straight on a database, to see what the server left there.
class PgDirect {
 public:
  explicit PgDirect(const std::string& conninfo);
  ~PgDirect();
  PgDirect(const PgDirect&) = delete;
  PgDirect& operator=(const PgDirect&) = delete;

  // The first column of every row (NULL as "<null>"); fails the test on an error.
  std::vector<std::string> Column(const std::string& sql);
  std::string Scalar(const std::string& sql);
  bool Execute(const std::string& sql);

 private:
  pg_conn* _conn;
};

// The settings a test starts a server with.
struct ServerOptions {
  std::string conninfo;
  std::string adminKey = "test-admin-key";
  std::string operatorKey = "test-operator-key";
  std::string issuerKeyPath;
  std::vector<std::string> extraArguments;
  bool testSchema = true;  // the conformance suite's fields beside the game's
};

// A server on `database` with the game's fields, or with the conformance
// suite's beside them, and these flags.
enum class ServerFields { Game, GameAndTest };
ServerOptions OptionsFor(const TestDatabase& database, ServerFields fields, std::vector<std::string> extra = {});

// One zirurize-server process on a free port of 127.0.0.1, stopped (SIGTERM,
// then SIGKILL) when destroyed. Its log goes to a file the test can read.
class ServerProcess {
 public:
  explicit ServerProcess(ServerOptions options);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return _pid > 0; }
  unsigned short Port() const { return _port; }
  pid_t Pid() const { return _pid; }
  std::string Log() const;
  void Kill(int signal);
  // Waits for the process to end (after Kill); false when it does not in time.
  bool WaitExit(std::chrono::milliseconds timeout);

 private:
  pid_t _pid = -1;
  unsigned short _port = 0;
  std::string _logPath;
};

// A file for a remote store's offline cache under the temp folder, removed
// with its journals at the end.
class CacheFile {
 public:
  CacheFile();
  ~CacheFile();
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

// The options of a remote store on a test server on loopback, with short
// retry delays so that tests which stop the server stay quick.
RemoteStoreOptions TestRemoteOptions(unsigned short port, std::string authorization, const CacheFile& cache,
                                     std::string accountId = "");
std::unique_ptr<RemoteDocumentStore> OpenTestRemoteStore(MainThreadQueue& queue, unsigned short port,
                                                         std::string authorization, const CacheFile& cache,
                                                         std::string accountId = "");

}  // namespace zr::server_test
