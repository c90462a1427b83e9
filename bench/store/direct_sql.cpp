/*
 * Runs SQL straight on a store file, outside the store. SqlOn keeps one connection per path for
 * the life of the process, Prepare caches statements by their text, and the caller binds values
 * before StepAll runs and resets them.
 */
#include "direct_sql.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zr::store_bench {

DirectSql::DirectSql(const std::string& path) {
  sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
  Execute("PRAGMA synchronous=NORMAL");
}

DirectSql::~DirectSql() {
  // SQLite refuses to close a connection that still has unfinalized statements, so they go first.
  for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
  sqlite3_close(_db);
}

sqlite3_stmt* DirectSql::Prepare(const std::string& sql) {
  // The reference is the map's own slot, so preparing fills the cache directly.
  sqlite3_stmt*& statement = _statements[sql];
  if (statement == nullptr) sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return statement;
}

void DirectSql::Execute(const char* sql) { sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }

DirectSql& SqlOn(const std::string& path) {
  static std::map<std::string, std::unique_ptr<DirectSql>> opened;
  auto& slot = opened[path];
  if (!slot) slot = std::make_unique<DirectSql>(path);
  return *slot;
}

std::size_t StepAll(sqlite3_stmt* statement) {
  std::size_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
    }
  }
  sqlite3_reset(statement);
  return bytes;
}

}  // namespace zr::store_bench
