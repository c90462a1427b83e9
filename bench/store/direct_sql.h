#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <string>

namespace zr::store_bench {

// A plain connection to a store file with its own prepared statements: the
// baseline every store figure is compared with. It commits as the store does
// (WAL, synchronous=NORMAL), so a write costs here what it costs the store.
class DirectSql {
 public:
  explicit DirectSql(const std::string& path);
  ~DirectSql();
  DirectSql(const DirectSql&) = delete;
  DirectSql& operator=(const DirectSql&) = delete;

  sqlite3_stmt* Prepare(const std::string& sql);
  void Execute(const char* sql);

 private:
  sqlite3* _db = nullptr;
  std::map<std::string, sqlite3_stmt*> _statements;
};

// One connection per file, opened on first use.
DirectSql& SqlOn(const std::string& path);

// Steps through every row, touching what the store would read of it; resets.
std::size_t StepAll(sqlite3_stmt* statement);

}  // namespace zr::store_bench
