/*
 * Opens a SQLite file in a fixed order (open, optional check, WAL mode) and then serves statements
 * and transactions on that one connection. Prepare hands out a statement owned by the connection's
 * cache; the caller binds, steps and reads it, then resets it for the next use. Failures come back
 * as return values, with their details taken from the connection's error state.
 */
#include "platform/store/sqlite_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace zr {

namespace {

// Extended result codes keep the primary code in their low byte: SQLITE_IOERR_WRITE (778) masks to
// SQLITE_IOERR (10). The full code matters only for telling a failed write from other I/O errors.
StoreOpenProblem ProblemOf(int code, int systemError) {
  switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return StoreOpenProblem::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreOpenProblem::InUse;
    case SQLITE_READONLY: return StoreOpenProblem::ReadOnly;
    case SQLITE_FULL: return StoreOpenProblem::DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      // On a read-only file system the open itself can fail; errno then tells it from a bad path
      // or denied rights.
      return systemError == EROFS ? StoreOpenProblem::ReadOnly : StoreOpenProblem::CannotOpen;
    case SQLITE_IOERR:
      // A full disk is SQLITE_FULL; a write refused for its size (EFBIG, a
      // quota) comes as a failed write, its errno already gone.
      if (code == SQLITE_IOERR_WRITE || systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
        return StoreOpenProblem::DiskFull;
      return StoreOpenProblem::Other;
    default: return StoreOpenProblem::Other;
  }
}

void Report(StoreOpenError* error, StoreOpenError failure) {
  if (error != nullptr) *error = std::move(failure);
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, const SqliteOpenMode& mode,
                                                     StoreOpenError* error) {
  sqlite3* handle = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode.create ? SQLITE_OPEN_CREATE : 0);
  int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  // SQLite usually gives a handle even when opening fails, and it still has to be closed. Owning
  // it before the result is looked at closes it on each return below; closing a null handle does
  // nothing.
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(handle));
  if (result != SQLITE_OK) {
    std::error_code ignored;
    // Without the create flag, a missing file gives the same "cannot open" code as one that is out
    // of reach, so the file system is asked which it is.
    if (!mode.create && !std::filesystem::exists(path, ignored)) {
      Report(error, {StoreOpenProblem::Missing, "there is no file " + path});
    } else if (handle != nullptr) {
      Report(error, db->Failure("open"));
    } else {
      Report(error, {StoreOpenProblem::Other, "out of memory"});
    }
    return nullptr;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, static_cast<int>(mode.busyTimeout.count()));
  // The check has to come before UseWal, which may write to the file; a step that fails has
  // already filled *error.
  if ((!mode.check || db->QuickCheck(error)) && db->UseWal(error)) return db;
  // The file is there, so what could not be opened is its journal beside it:
  // the folder takes no new files.
  std::error_code ignored;
  if (error != nullptr && error->problem == StoreOpenProblem::CannotOpen && std::filesystem::exists(path, ignored)) {
    error->problem = StoreOpenProblem::ReadOnly;
  }
  return nullptr;
}

bool SqliteDatabase::QuickCheck(StoreOpenError* error) {
  // The argument 1 ends the check at its first finding. A sound file answers with the single row
  // "ok"; other text in that row describes the damage.
  Statement* check = Prepare("PRAGMA quick_check(1)");
  if (check == nullptr) {
    Report(error, Failure("check"));
    return false;
  }
  StatementScope scope(*check);
  const Statement::Step step = check->Next();
  if (step == Statement::Step::Row && check->Text(0) == "ok") return true;
  if (step == Statement::Step::Row) {
    Report(error, {StoreOpenProblem::Damaged, "the file's check found damage: " + std::string(check->Text(0))});
  } else {
    Report(error, Failure("check"));
  }
  return false;
}

bool SqliteDatabase::UseWal(StoreOpenError* error) {
  // WAL lets readers run beside a writer, in this process or another.
  // synchronous=NORMAL keeps every commit through a crash of the process; only
  // a power loss can drop the last commits, and never corrupts the file.
  Statement* mode = Prepare("PRAGMA journal_mode=WAL");
  bool wal = mode != nullptr && mode->Next() == Statement::Step::Row && mode->Text(0) == "wal";
  if (mode != nullptr) mode->Reset();
  if (wal && Execute("PRAGMA synchronous=NORMAL")) return true;
  StoreOpenError failure = Failure("cannot use WAL mode");
  // A file that cannot be written answers "delete" to the pragma, without an error.
  if (wal == false && failure.problem == StoreOpenProblem::Other && sqlite3_db_readonly(_db, "main") == 1) {
    failure.problem = StoreOpenProblem::ReadOnly;
  }
  Report(error, std::move(failure));
  return false;
}

SqliteDatabase::~SqliteDatabase() {
  // Statements must be finalized first: with one left, sqlite3_close_v2 would keep the connection
  // alive until it was gone. `_shapes` holds only plain pointers to these statements and needs no
  // cleanup.
  _statements.clear();
  sqlite3_close_v2(_db);
}

Statement* SqliteDatabase::Prepare(std::string_view sql) {
  // The key is the exact SQL text, so two callers with the same text get the same Statement. One
  // must be done with it before the other starts, or they would share bindings and position.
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
  // sqlite3_exec wants a null-terminated string, which a string_view does not promise.
  std::string text(sql);
  if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  LogError(text);
  return false;
}

bool SqliteDatabase::BeginWrite() { return Execute("BEGIN IMMEDIATE"); }

bool SqliteDatabase::Commit() {
  if (Execute("COMMIT")) return true;
  // A COMMIT that fails, for example on a busy file, can leave the transaction open, and the next
  // BEGIN would then fail.
  Rollback();
  return false;
}

void SqliteDatabase::Rollback() {
  // On some errors, such as a full disk, SQLite may roll back by itself. Autocommit is then on
  // again, and a second ROLLBACK would only be an error.
  if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> SqliteDatabase::DataVersion() {
  Statement* statement = Prepare("PRAGMA data_version");
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  // The number is useful only against an earlier one from this same connection; its own commits do
  // not change it.
  if (statement->Next() != Statement::Step::Row) return std::nullopt;
  return statement->Integer(0);
}

int SqliteDatabase::Changes() const { return sqlite3_changes(_db); }

bool SqliteDatabase::LastWasBusy() const {
  // Open turns extended codes on, so SQLITE_BUSY_SNAPSHOT (517) has to be masked down to
  // SQLITE_BUSY (5) to match.
  int code = sqlite3_errcode(_db) & 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool SqliteDatabase::KnownCounted(std::string_view collection, std::string_view field) const {
  return _knownCounted.contains(std::pair<std::string, std::string>(collection, field));
}

void SqliteDatabase::RememberCounted(std::string_view collection, std::string_view field) {
  _knownCounted.emplace(collection, field);
}

bool SqliteDatabase::KnownSearched(std::string_view collection, std::string_view field) const {
  return _knownSearched.contains(std::pair<std::string, std::string>(collection, field));
}

void SqliteDatabase::RememberSearched(std::string_view collection, std::string_view field) {
  _knownSearched.emplace(collection, field);
}

StoreOpenError SqliteDatabase::Failure(std::string_view what) const {
  // Must follow the failing call directly, as another SQLite call may replace the code, the errno
  // and the message.
  const int code = sqlite3_extended_errcode(_db);
  return {ProblemOf(code, sqlite3_system_errno(_db)), std::string(what) + ": " + sqlite3_errmsg(_db)};
}

void SqliteDatabase::LogError(std::string_view what) const {
  Log("SQLite store: " + std::string(what) + ": " + sqlite3_errmsg(_db));
}

Statement::~Statement() { sqlite3_finalize(_statement); }

// The count is the highest parameter index in the SQL: with two parameters, index 3 is skipped.
bool Statement::Usable(int index) const { return index <= sqlite3_bind_parameter_count(_statement); }

Statement& Statement::Bind(int index, std::string_view text) {
  if (Usable(index)) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
    // statement is stepped.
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
  // The text is fetched before its size, because this call may convert the value and the byte
  // count is that of the converted text. The view is good only until the next step or reset; NULL
  // gives an empty view, just like empty text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))};
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(_statement, column); }

void Statement::Reset() {
  sqlite3_reset(_statement);
  // sqlite3_reset keeps the bindings, so without this a parameter left unbound next time would
  // still have its old value.
  sqlite3_clear_bindings(_statement);
}

}  // namespace zr
