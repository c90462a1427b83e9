#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/store_open_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zr {

struct SqliteOpenMode {
  std::chrono::milliseconds busyTimeout{5000};
  // False: a missing file is StoreOpenProblem::Missing instead of a new database.
  bool create = true;
  // Runs PRAGMA quick_check before anything is written to the file.
  bool check = false;
};

// One SQLite connection with its prepared statements, used by one thread at a
// time. Every failure is a returned value; the message goes to the log.
class SqliteDatabase {
 public:
  // Opens the file (see SqliteOpenMode), checks it when asked, and only then
  // turns on WAL mode, so a damaged file is left exactly as it was.
  static std::unique_ptr<SqliteDatabase> Open(const std::string& path, const SqliteOpenMode& mode,
                                              StoreOpenError* error);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // A statement kept prepared for the connection's lifetime, reset and
  // cleared for reuse; nullptr (logged) when it cannot be prepared.
  class Statement* Prepare(std::string_view sql);
  // The same for a query shape (a kind of query on one field path), whose SQL
  // is built by `buildSql()` only the first time it is asked for.
  template <class BuildSql>
  class Statement* PrepareShape(int kind, std::string_view path, const BuildSql& buildSql) {
    auto found = _shapes.find(std::pair(kind, path));
    if (found != _shapes.end()) return found->second;
    class Statement* statement = Prepare(buildSql());
    if (statement != nullptr) _shapes.emplace(std::pair(kind, std::string(path)), statement);
    return statement;
  }
  // Runs SQL without parameters or results (schema, BEGIN/COMMIT).
  bool Execute(std::string_view sql);
  // BEGIN IMMEDIATE: takes the write lock now, waiting up to the busy timeout.
  bool BeginWrite();
  bool Commit();
  void Rollback();
  // Changes whenever another connection commits to the file.
  std::optional<std::int64_t> DataVersion();
  // Rows changed by the last statement.
  int Changes() const;
  // The last result code, to tell a busy file from other failures.
  bool LastWasBusy() const;

  // Counted fields this connection has seen registered. Registration is never
  // undone, so a field seen once stays counted and need not be looked up again.
  bool KnownCounted(std::string_view collection, std::string_view field) const;
  void RememberCounted(std::string_view collection, std::string_view field);
  // The same for fields with a trigram index, which is never dropped either.
  bool KnownSearched(std::string_view collection, std::string_view field) const;
  void RememberSearched(std::string_view collection, std::string_view field);

  void LogError(std::string_view what) const;
  // What the last failure of this connection means for opening the file.
  StoreOpenError Failure(std::string_view what) const;
  sqlite3* Handle() const { return _db; }

 private:
  explicit SqliteDatabase(sqlite3* db) : _db(db) {}
  // PRAGMA quick_check; false with the finding (or the failure) in *error.
  bool QuickCheck(StoreOpenError* error);
  bool UseWal(StoreOpenError* error);

  // Orders shapes keyed by an owned path and looked up by a viewed one.
  struct ShapeLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::pair<int, std::string_view>(a.first, a.second) < std::pair<int, std::string_view>(b.first, b.second);
    }
  };

  sqlite3* _db;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> _statements;
  std::map<std::pair<int, std::string>, Statement*, ShapeLess> _shapes;
  std::set<std::pair<std::string, std::string>, std::less<>> _knownCounted;
  std::set<std::pair<std::string, std::string>, std::less<>> _knownSearched;
};

// A prepared statement of a SqliteDatabase. Parameters are 1-based; binding a
// parameter the SQL does not use is ignored, so related statements can share
// one set of arguments.
class Statement {
 public:
  Statement(SqliteDatabase& db, sqlite3_stmt* statement) : _db(db), _statement(statement) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t number);
  Statement& Bind(int index, double number);

  // Steps once: Row, Done or Error (logged).
  enum class Step { Row, Done, Error };
  Step Next();
  std::string_view Text(int column) const;  // 0-based
  std::int64_t Integer(int column) const;
  // Resets after use, so a statement never holds a read open.
  void Reset();

 private:
  bool Usable(int index) const;

  SqliteDatabase& _db;
  sqlite3_stmt* _statement;
};

// Resets the statement when leaving a scope.
class StatementScope {
 public:
  explicit StatementScope(Statement& statement) : _statement(statement) {}
  ~StatementScope() { _statement.Reset(); }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  Statement& _statement;
};

}  // namespace zr
