/*
 * Forks a child that writes to an SQLite store without end, kills it and checks what the file then
 * holds. The child sends an ID down a pipe only after the store answered Ok, and the parent
 * gathers those IDs in a set. A row's number and score follow from its ID, so the IDs alone are
 * enough to check the contents. The parent must reap the child and empty the pipe before it opens
 * the file, or it would check a file still in use against an incomplete list.
 */
#include "kill_writer.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <vector>
#include <sstream>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/value_json.h"

namespace zr::store_test {
namespace {

// The SQL in IsAsWritten spells this name out again, so change both together.
constexpr const char* kCollection = "Counted";

// Built by appending: GCC 12's -Wrestrict misfires on "D" + std::to_string(n) at -O3.
std::string DocumentId(int n) { return std::string("D").append(std::to_string(n)); }

// Score is the counted field, and CheckFile compares its kept counts with the rows through
// '$.Score'.
StoreSchema KillSchema() {
  StoreSchema schema;
  schema.countedFields = {{kCollection, "Score"}};
  return schema;
}

// Scores repeat every 50 rows, so counts rise above one, and the padding varies the row size. Row
// 123 has score 23 and 323 bytes of padding.
ValueMap Row(int n) { return {{"Score", n % 50}, {"n", n}, {"pad", std::string(200 + n % 300, 'p')}}; }

void Report(int fd, const std::string& id) {
  std::string line = id + "\n";
  // A line this short goes into a pipe whole or not at all. _exit skips the exit handlers and
  // stdio buffers the child inherited from the test process.
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
}

// The child: writes forever, reporting what the store acknowledged.
[[noreturn]] void WriteUntilKilled(const std::string& path, int fd) {
  MainThreadQueue queue;
  SqliteStoreOptions options;
  options.path = path;
  options.schema = KillSchema();
  auto store = SqliteDocumentStore::Open(queue, options);
  if (store == nullptr) ::_exit(2);
  int inFlight = 0;
  // Holds inFlight by reference, which is valid because this function never returns. The count
  // drops on failure too; otherwise the wait loop below could spin for good.
  auto acknowledge = [fd, &inFlight](std::vector<std::string> ids) {
    return [fd, &inFlight, ids = std::move(ids)](StoreStatus status) {
      --inFlight;
      if (status != StoreStatus::Ok) return;
      for (const std::string& id : ids) Report(fd, id);
    };
  };
  for (int n = 0;; n += 3) {
    std::string a = DocumentId(n), b = DocumentId(n + 1), c = DocumentId(n + 2);
    inFlight += 2;
    store->Set(kCollection, a, Row(n), acknowledge({a}));
    WriteBatch batch;
    batch.Set(kCollection, b, Row(n + 1)).Set(kCollection, c, Row(n));
    // Overwrites c within the same batch, so the order of a batch's writes is checked as well. For
    // n = 3, D5 is set with number 3 and must end with number 5 and score 5.
    batch.Update(kCollection, c, {{"n", n + 2}, {"Score", (n + 2) % 50}});
    store->Commit(std::move(batch), acknowledge({b, c}));
    // Keep a few writes in flight, so the kill lands in the middle of commits.
    while (inFlight > 6) {
      queue.Drain();
      ::usleep(50);
    }
    queue.Drain();
  }
}

// Reads acknowledged IDs until `wanted` arrived, the child ended or time ran out.
void ReadAcknowledged(int fd, std::set<std::string>& ids, std::string& partial, std::size_t wanted,
                      std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  char buffer[4096];
  while (ids.size() < wanted && std::chrono::steady_clock::now() < end) {
    pollfd waiting{fd, POLLIN, 0};
    // Waits in slices of 50 ms, so the deadline is looked at even when nothing arrives. A timeout
    // or an interrupted poll just tries again.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // Zero means that no process holds the write end any more, which is why the parent closes its
    // own copy after the fork.
    if (got <= 0) return;
    partial.append(buffer, static_cast<std::size_t>(got));
    std::size_t newline;
    // One read may bring several lines or end inside one. The rest stays in `partial`, which the
    // caller keeps between its two calls.
    while ((newline = partial.find('\n')) != std::string::npos) {
      ids.insert(partial.substr(0, newline));
      partial.erase(0, newline + 1);
    }
  }
}

std::optional<std::string> QueryText(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::optional<std::string> text;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* column = sqlite3_column_text(statement, 0);
    // Copied before the statement is finalized, which frees the column's memory. An SQL NULL
    // becomes an empty text, while no row or a failed statement stays nullopt.
    text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
  }
  sqlite3_finalize(statement);
  return text;
}

// Every acknowledged document holds its own number and score, as written last.
bool IsAsWritten(sqlite3* db, const std::string& id) {
  std::optional<std::string> json = QueryText(
      db, "SELECT data FROM documents WHERE collection = 'Counted' AND id = '" + id + "'");  // IDs are D<number>
  std::optional<ValueMap> data = json ? DecodeDocumentJson(*json) : std::nullopt;
  if (!data) return false;
  int n = std::stoi(id.substr(1));
  auto number = data->find("n");
  auto score = data->find("Score");
  return number != data->end() && number->second == Value(n) && score != data->end() && score->second == Value(n % 50);
}

void CheckFile(const std::string& path, const std::set<std::string>& ids, KillRunResult& result) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    result.error = "cannot reopen the file";
    // SQLite usually hands out a handle even when opening fails, and it must be closed all the
    // same.
    sqlite3_close(db);
    return;
  }
  result.integrityOk = QueryText(db, "PRAGMA integrity_check") == "ok";
  for (const std::string& id : ids) result.lost += !IsAsWritten(db, id);
  // SUM over no rows is NULL, so COALESCE turns it into 0 and an empty file still compares as
  // equal.
  result.countsAgree =
      QueryText(db, "SELECT (SELECT COALESCE(SUM(n), 0) FROM value_counts) = (SELECT COUNT(*) FROM documents "
                    "WHERE json_type(data, '$.Score') = 'integer') AND (SELECT COALESCE(SUM(n), 0) FROM tie_counts) "
                    "= (SELECT COALESCE(SUM(n), 0) FROM value_counts)") == "1";
  sqlite3_close(db);
}

}  // namespace

KillRunResult RunKilledWriter(const std::string& path, int acknowledgementsBeforeKill) {
  KillRunResult result;
  int fds[2];
  if (::pipe(fds) != 0) {
    result.error = "pipe";
    return result;
  }
  pid_t child = ::fork();
  if (child < 0) {
    result.error = "fork";
    return result;
  }
  if (child == 0) {
    ::close(fds[0]);
    // Never returns, so the child cannot run on into the parent's half of this function.
    WriteUntilKilled(path, fds[1]);
  }
  ::close(fds[1]);
  std::set<std::string> ids;
  std::string partial;
  ReadAcknowledged(fds[0], ids, partial, static_cast<std::size_t>(acknowledgementsBeforeKill),
                   std::chrono::seconds(20));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Acknowledgements written before the kill are still in the pipe.
  ReadAcknowledged(fds[0], ids, partial, SIZE_MAX, std::chrono::milliseconds(200));
  ::close(fds[0]);
  // A child that ended by itself was not killed in mid-write, so the run proves nothing about
  // crashes. Status 2 means the store did not open, 3 that a report could not be written.
  if (!WIFSIGNALED(status)) {
    std::ostringstream message;
    message << "the writer ended by itself with status " << WEXITSTATUS(status);
    result.error = message.str();
  }
  result.acknowledged = static_cast<int>(ids.size());
  CheckFile(path, ids, result);
  return result;
}

}  // namespace zr::store_test
