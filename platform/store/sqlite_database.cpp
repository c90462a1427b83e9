#include "platform/store/sqlite_database.h"

#include <sqlite3.h>

#include "platform/log.h"

namespace zr {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, std::chrono::milliseconds busyTimeout,
                                                     std::string* error) {
  sqlite3* handle = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(handle));
  if (result != SQLITE_OK) {
    if (error != nullptr) *error = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
    return nullptr;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout.count()));
  // WAL lets readers run beside a writer, in this process or another.
  // synchronous=NORMAL keeps every commit through a crash of the process; only
  // a power loss can drop the last commits, and never corrupts the file.
  Statement* mode = db->Prepare("PRAGMA journal_mode=WAL");
  bool wal = mode != nullptr && mode->Next() == Statement::Step::Row && mode->Text(0) == "wal";
  if (mode != nullptr) mode->Reset();
  if (!wal || !db->Execute("PRAGMA synchronous=NORMAL")) {
    if (error != nullptr) *error = std::string("cannot use WAL mode: ") + sqlite3_errmsg(handle);
    return nullptr;
  }
  return db;
}

SqliteDatabase::~SqliteDatabase() {
  _statements.clear();
  sqlite3_close_v2(_db);
}

Statement* SqliteDatabase::Prepare(std::string_view sql) {
  auto found = _statements.find(sql);
  if (found != _statements.end()) return found->second.get();
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                  nullptr);
  if (result != SQLITE_OK) {
    LogError("prepare");
    sqlite3_finalize(raw);
    return nullptr;
  }
  auto statement = std::make_unique<Statement>(*this, raw);
  Statement* kept = statement.get();
  _statements.emplace(std::string(sql), std::move(statement));
  return kept;
}

bool SqliteDatabase::Execute(std::string_view sql) {
  std::string text(sql);
  if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  LogError(text);
  return false;
}

bool SqliteDatabase::BeginWrite() { return Execute("BEGIN IMMEDIATE"); }

bool SqliteDatabase::Commit() {
  if (Execute("COMMIT")) return true;
  Rollback();
  return false;
}

void SqliteDatabase::Rollback() {
  if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> SqliteDatabase::DataVersion() {
  Statement* statement = Prepare("PRAGMA data_version");
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  if (statement->Next() != Statement::Step::Row) return std::nullopt;
  return statement->Integer(0);
}

int SqliteDatabase::Changes() const { return sqlite3_changes(_db); }

bool SqliteDatabase::LastWasBusy() const {
  int code = sqlite3_errcode(_db) & 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool SqliteDatabase::KnownCounted(std::string_view collection, std::string_view field) const {
  return _knownCounted.contains(std::pair<std::string, std::string>(collection, field));
}

void SqliteDatabase::RememberCounted(std::string_view collection, std::string_view field) {
  _knownCounted.emplace(collection, field);
}

void SqliteDatabase::LogError(std::string_view what) const {
  Log("SQLite store: " + std::string(what) + ": " + sqlite3_errmsg(_db));
}

Statement::~Statement() { sqlite3_finalize(_statement); }

bool Statement::Usable(int index) const { return index <= sqlite3_bind_parameter_count(_statement); }

Statement& Statement::Bind(int index, std::string_view text) {
  if (Usable(index)) {
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t number) {
  if (Usable(index)) sqlite3_bind_int64(_statement, index, number);
  return *this;
}

Statement& Statement::Bind(int index, double number) {
  if (Usable(index)) sqlite3_bind_double(_statement, index, number);
  return *this;
}

Statement::Step Statement::Next() {
  int result = sqlite3_step(_statement);
  if (result == SQLITE_ROW) return Step::Row;
  if (result == SQLITE_DONE) return Step::Done;
  _db.LogError("step");
  return Step::Error;
}

std::string_view Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))};
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(_statement, column); }

void Statement::Reset() {
  sqlite3_reset(_statement);
  sqlite3_clear_bindings(_statement);
}

}  // namespace zr
