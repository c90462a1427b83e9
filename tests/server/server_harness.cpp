/*
 * Gives tests real parts to run against: a throwaway PostgreSQL database, a server process on it,
 * a direct SQL connection and a cache file for the remote store. A test makes the database first
 * and passes its connection string to the server through ServerOptions; the server picks its own
 * port and reports it on a pipe, and clients connect to that. Destructors undo each step, so the
 * database must outlive the server that uses it. Names combine the process ID with a counter,
 * which lets test processes run side by side. Failures of setup and SQL are recorded as test
 * failures and do not throw.
 */
#include "server_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace zr::server_test {

namespace {

// A variable that is set but empty counts as unset.
std::string ClusterHost() {
  const char* host = std::getenv("ZR_TEST_PG_HOST");
  return host != nullptr && *host != '\0' ? host : ZR_TEST_PG_DEFAULT_HOST;
}

// Reads the line the server prints once it listens, within the deadline.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // Waits in slices of 50 ms so that the deadline is checked even when the server prints
    // nothing.
    pollfd descriptor{fd, POLLIN, 0};
    if (poll(&descriptor, 1, 50) <= 0) continue;
    char c = 0;
    // A closed pipe makes poll return and read give 0, so a server that exits early ends the wait
    // at once with whatever it had printed.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

// Port 0 lets the system choose a free port, so servers running in parallel do not collide. The
// caller's extra arguments come last.
std::vector<std::string> ServerArguments(const ServerOptions& options) {
  std::vector<std::string> arguments = {
      ZR_SERVER_BINARY, "--port", "0", "--database", options.conninfo, "--threads", "2", "--db-threads", "4"};
  if (options.testSchema) {
    for (const char* flag :
         {"--schema-ranked", "Score", "--schema-equality", "Auth.FacebookID", "--schema-counted", "Counted:Score"}) {
      arguments.emplace_back(flag);
    }
  }
  if (!options.issuerKeyPath.empty()) {
    arguments.emplace_back("--issuer-key");
    arguments.push_back(options.issuerKeyPath);
  }
  arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
  return arguments;
}

}  // namespace

std::string ClusterConninfo(const std::string& name) {
  return "host=" + ClusterHost() + " user=postgres dbname=" + name + " connect_timeout=5";
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  // The first database of process 4120 is zrt_4120_0 and the next zrt_4120_1.
  _name = "zrt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  PgDirect admin(ClusterConninfo("postgres"));
  EXPECT_TRUE(admin.Execute("CREATE DATABASE " + _name)) << "is the test cluster running? "
                                                            "(bash tools/pg_test_cluster.sh start build/pg-test)";
}

TestDatabase::~TestDatabase() {
  PgDirect admin(ClusterConninfo("postgres"));
  // FORCE ends sessions that are still connected, such as a PgDirect the test holds; without it
  // PostgreSQL refuses the drop.
  admin.Execute("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
}

// libpq hands back a connection object even when connecting fails. It carries the error text and
// still needs PQfinish.
PgDirect::PgDirect(const std::string& conninfo) : _conn(PQconnectdb(conninfo.c_str())) {
  EXPECT_EQ(PQstatus(_conn), CONNECTION_OK) << PQerrorMessage(_conn);
}

PgDirect::~PgDirect() { PQfinish(_conn); }

bool PgDirect::Execute(const std::string& sql) {
  PGresult* result = PQexec(_conn, sql.c_str());
  ExecStatusType status = PQresultStatus(result);
  // Statements without rows report COMMAND_OK and queries report TUPLES_OK, so both kinds can go
  // through here.
  bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok) ADD_FAILURE() << sql << ": " << PQerrorMessage(_conn);
  PQclear(result);
  return ok;
}

std::vector<std::string> PgDirect::Column(const std::string& sql) {
  PGresult* result = PQexec(_conn, sql.c_str());
  std::vector<std::string> values;
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql << ": " << PQerrorMessage(_conn);
  } else {
    for (int row = 0; row < PQntuples(result); ++row) {
      // Only the first column is read. NULL gets a marker of its own, which keeps it apart from an
      // empty string.
      values.push_back(PQgetisnull(result, row, 0) ? "<null>" : PQgetvalue(result, row, 0));
    }
  }
  PQclear(result);
  return values;
}

std::string PgDirect::Scalar(const std::string& sql) {
  std::vector<std::string> values = Column(sql);
  return values.empty() ? "<none>" : values[0];
}

ServerOptions OptionsFor(const TestDatabase& database, ServerFields fields, std::vector<std::string> extra) {
  ServerOptions options;
  options.conninfo = database.Conninfo();
  options.testSchema = fields == ServerFields::GameAndTest;
  options.extraArguments = std::move(extra);
  return options;
}

ServerProcess::ServerProcess(ServerOptions options) {
  static std::atomic<int> counter{0};
  _logPath = (std::filesystem::temp_directory_path() /
              ("zr_server_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".log"))
                 .string();
  std::vector<std::string> arguments = ServerArguments(options);
  int out[2];
  if (pipe(out) != 0) return;
  _pid = fork();
  // In the child, stdout becomes the pipe and stderr the log file. The keys are set after the
  // fork, so they do not enter the test process's own environment.
  if (_pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int log = open(_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(log, STDERR_FILENO);
    close(out[0]);
    setenv("ZR_ADMIN_KEY", options.adminKey.c_str(), 1);
    setenv("ZR_OPERATOR_KEY", options.operatorKey.c_str(), 1);
    std::vector<char*> argv;
    // The pointers refer to the strings in `arguments`, which must stay unchanged until execv; the
    // list has to end with a null pointer.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
  }
  // With this copy of the write end open, the pipe would not close when the child dies, and a
  // failed start would take the full 20 seconds to notice.
  close(out[1]);
  std::string line = ReadLine(out[0], std::chrono::seconds(20));
  close(out[0]);
  std::size_t colon = line.rfind(':');
  if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
    ADD_FAILURE() << "the server did not start: " << line << "\n" << Log();
    Kill(SIGKILL);
    WaitExit(std::chrono::seconds(5));
    return;
  }
  _port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
  // SIGTERM gives the server ten seconds to finish by itself before SIGKILL. The log file goes
  // afterwards, so Log is of use only while this object lives.
  if (_pid > 0) {
    Kill(SIGTERM);
    if (!WaitExit(std::chrono::seconds(10))) {
      Kill(SIGKILL);
      WaitExit(std::chrono::seconds(5));
    }
  }
  std::error_code ignored;
  std::filesystem::remove(_logPath, ignored);
}

std::string ServerProcess::Log() const {
  std::ifstream file(_logPath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void ServerProcess::Kill(int signal) {
  // The test matters: kill with -1 signals every process the user may signal, and -1 is what
  // WaitExit leaves behind.
  if (_pid > 0) kill(_pid, signal);
}

bool ServerProcess::WaitExit(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (_pid > 0) {
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      // Once reaped, the process ID may be given to another process, so it is forgotten here.
      // Later calls to Kill do nothing and WaitExit returns true at once.
      _pid = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Only chooses a path; no file is created here.
CacheFile::CacheFile() {
  static std::atomic<int> counter{0};
  _path = (std::filesystem::temp_directory_path() /
           ("zr_cache_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".db"))
              .string();
}

CacheFile::~CacheFile() {
  // SQLite keeps its write-ahead log and shared-memory index beside the database under these
  // suffixes. The error code overload keeps a failed removal from throwing out of the destructor.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::remove(_path + suffix, ignored);
  }
}

RemoteStoreOptions TestRemoteOptions(unsigned short port, std::string authorization, const CacheFile& cache,
                                     std::string accountId) {
  RemoteStoreOptions options;
  options.server = ServerAddress::Loopback(port);
  options.cachePath = cache.Path();
  options.authorization = std::move(authorization);
  options.accountId = std::move(accountId);
  // Short retry delays let a test that loses its server see the reconnection quickly.
  options.retryFirst = std::chrono::milliseconds(20);
  options.retryLongest = std::chrono::milliseconds(200);
  return options;
}

std::unique_ptr<RemoteDocumentStore> OpenTestRemoteStore(MainThreadQueue& queue, unsigned short port,
                                                         std::string authorization, const CacheFile& cache,
                                                         std::string accountId) {
  std::unique_ptr<RemoteDocumentStore> store =
      RemoteDocumentStore::Open(queue, TestRemoteOptions(port, std::move(authorization), cache, std::move(accountId)));
  // EXPECT records the failure and carries on, so the caller still receives the null pointer.
  EXPECT_NE(store, nullptr) << "the cache file " << cache.Path() << " did not open";
  return store;
}

}  // namespace zr::server_test
