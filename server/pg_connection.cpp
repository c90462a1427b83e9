/*
 * Wraps libpq: parameters gather in a PgParams, a statement is prepared once per connection, and
 * its outcome becomes a PgResult that either owns rows or carries a PgFailure. Begin sends nothing
 * and just sets _beginWaits; the next statement takes the flag and sends BEGIN, while a Commit or
 * Rollback that comes first drops it. Classify judges the results and marks the connection lost
 * when a failure has no SQLSTATE. After that Broken stays true, so the owner has to replace the
 * connection.
 */
#include "server/pg_connection.h"

#include <poll.h>

#include <charconv>
#include <utility>

#include <libpq-fe.h>

#include "platform/log.h"

namespace zr::server {

PgParams& PgParams::Text(std::string value) {
  Push(std::move(value), 0);
  return *this;
}

PgParams& PgParams::Bytes(std::string value) {
  // Format 1 marks the value as binary, so libpq goes by its length and a NUL inside does not end
  // it. Text values, format 0, are read up to their NUL.
  Push(std::move(value), 1);
  return *this;
}

PgParams& PgParams::Int(std::int64_t value) { return Text(std::to_string(value)); }

PgParams& PgParams::Null() {
  Push(std::nullopt, 0);
  return *this;
}

// Grows both vectors together: libpq reads values, lengths and formats by the same index.
void PgParams::Push(std::optional<std::string> value, int format) {
  _values.push_back(std::move(value));
  _formats.push_back(format);
}

// Built when asked: the values move when the vector grows or the object is copied.
const char* const* PgParams::Values() const {
  _pointers.clear();
  // A null pointer is how libpq is told of an SQL NULL; an empty string keeps a pointer of its own
  // and stays distinct from it.
  for (const auto& item : _values) _pointers.push_back(item ? item->data() : nullptr);
  return _pointers.data();
}

const int* PgParams::Lengths() const {
  _lengths.clear();
  for (const auto& item : _values) _lengths.push_back(item ? static_cast<int>(item->size()) : 0);
  return _lengths.data();
}

PgResult::PgResult(pg_result* result) : _result(result), _failure(PgFailure::None) {}

PgResult::~PgResult() {
  if (_result != nullptr) PQclear(_result);
}

PgResult::PgResult(PgResult&& other) noexcept : _result(other._result), _failure(other._failure) {
  // The source gives up its pointer, or both destructors would clear the same pg_result. Its
  // _failure is left as it was, so do not ask a moved-from result for Ok().
  other._result = nullptr;
}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    if (_result != nullptr) PQclear(_result);
    _result = other._result;
    _failure = other._failure;
    other._result = nullptr;
  }
  return *this;
}

// Holds no pg_result, so Rows and Affected give 0. The cell readers pass the pointer on unchecked:
// test Ok() and the row range before calling them.
PgResult PgResult::Failed(PgFailure failure) {
  PgResult result;
  result._failure = failure;
  return result;
}

int PgResult::Rows() const { return _result == nullptr ? 0 : PQntuples(_result); }

bool PgResult::IsNull(int row, int column) const { return PQgetisnull(_result, row, column) != 0; }

std::string_view PgResult::Text(int row, int column) const {
  return std::string_view(PQgetvalue(_result, row, column),
                          static_cast<std::size_t>(PQgetlength(_result, row, column)));
}

// Gives 0 when the text does not begin with a number. An SQL NULL reads as empty text and so gives
// 0 too; ask IsNull where the difference matters.
std::int64_t PgResult::Int(int row, int column) const {
  std::string_view text = Text(row, column);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string PgResult::Bytes(int row, int column) const {
  std::string_view text = Text(row, column);
  // The text "\x4142" loses its prefix, and the four digits left give the two bytes "AB".
  if (text.starts_with("\\x")) text.remove_prefix(2);
  std::string bytes(text.size() / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    bytes[i] = static_cast<char>(value);
  }
  return bytes;
}

std::int64_t PgResult::Affected() const {
  if (_result == nullptr) return 0;
  // PQcmdTuples gives the count as text, "3" after an UPDATE of three rows, and an empty string
  // for commands that have none, which reads as 0.
  std::string_view text = PQcmdTuples(_result);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::unique_ptr<PgConnection> PgConnection::Connect(const std::string& conninfo, std::string* error) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // Copied before PQfinish, which frees the message with the connection. PQfinish is due even
    // after a failed attempt, as libpq allocates the object anyway.
    if (error != nullptr) *error = PQerrorMessage(conn);
    PQfinish(conn);
    return nullptr;
  }
  return std::unique_ptr<PgConnection>(new PgConnection(conn));
}

PgConnection::~PgConnection() { PQfinish(_conn); }

// libpq's status is not enough: a connection left midway through a pipeline may still count as OK
// there.
bool PgConnection::Broken() const { return _lost || PQstatus(_conn) != CONNECTION_OK; }

bool PgConnection::StillOpen() {
  if (Broken()) return false;
  // Twice: the notice first, then the end of the stream right behind it.
  pollfd descriptor{PQsocket(_conn), POLLIN, 0};
  // With timeout 0 poll returns at once, so a quiet connection costs no wait. Input alone does not
  // condemn the connection; a failed read does, or the status libpq sets while reading.
  for (int round = 0; round < 2 && !_lost && poll(&descriptor, 1, 0) > 0; ++round) {
    if (PQconsumeInput(_conn) == 0) _lost = true;
  }
  return !Broken();
}

PgFailure PgConnection::ClassifyState(std::string_view state) const {
  if (state == "40001" || state == "40P01") return PgFailure::Conflict;
  // Connection exceptions, shutdowns, too many connections, an unknown database.
  if (state.starts_with("08") || state.starts_with("57P") || state == "53300" || state == "3D000") {
    return PgFailure::Unavailable;
  }
  // For states not listed the connection decides: "23505" on a live one is Other. An empty state
  // also ends here, and since Classify has set _lost by then, it becomes Unavailable.
  return Broken() ? PgFailure::Unavailable : PgFailure::Other;
}

// Takes ownership of the result: a good one moves into the PgResult, others are cleared here. A
// null result counts as a fatal error.
PgResult PgConnection::Classify(pg_result* result) {
  ExecStatusType status = result == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(result);
  if (status == PGRES_PIPELINE_ABORTED) {
    // Skipped after an earlier statement of the same pipeline failed (that one is logged).
    PQclear(result);
    return PgResult::Failed(Broken() ? PgFailure::Unavailable : PgFailure::Other);
  }
  const char* state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
  // Only libpq's own failures carry no SQLSTATE: the connection was lost
  // (PostgreSQL may have stopped at once), though libpq may not say so yet.
  if (state == nullptr) _lost = true;
  // Has to follow the setting of _lost, which ClassifyState reads through Broken().
  PgFailure failure = ClassifyState(state == nullptr ? "" : state);
  if (failure == PgFailure::Other) {
    // The message names the statement's trouble, never its parameters.
    const char* message =
        result == nullptr ? PQerrorMessage(_conn) : PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    Log(std::string("PostgreSQL: ") + (state == nullptr ? "" : state) + " " + (message == nullptr ? "" : message));
  }
  // Not before the logging above: state and message point into the result.
  if (result != nullptr) PQclear(result);
  return PgResult::Failed(failure);
}

const std::string* PgConnection::Prepared(std::string_view sql, const PgParams& params, PgResult* failed) {
  auto found = _prepared.find(sql);
  if (found != _prepared.end()) return &found->second;
  // Entries are never removed, so the map's size gives a fresh name each time: s0, s1, s2. A
  // failed preparation is not stored, and the next call tries again.
  std::string name = "s" + std::to_string(_prepared.size());
  PgResult prepared = Classify(PQprepare(_conn, name.c_str(), std::string(sql).c_str(), params.Count(), nullptr));
  if (!prepared.Ok()) {
    *failed = std::move(prepared);
    return nullptr;
  }
  // The pointer stays good while more statements are added, since a std::map does not move its
  // nodes.
  return &_prepared.emplace(std::string(sql), std::move(name)).first->second;
}

pg_result* PgConnection::NextPipelined() {
  pg_result* result = PQgetResult(_conn);
  // In pipeline mode libpq ends each query's results with a null that must be read before the next
  // query's can be reached. The sync result has no such null, so the loop is skipped for it.
  if (result != nullptr && PQresultStatus(result) != PGRES_PIPELINE_SYNC) {
    while (pg_result* rest = PQgetResult(_conn)) PQclear(rest);
  }
  return result;
}

PgResult PgConnection::Pipeline(const std::string& statement, const PgParams& params, PgFailure* commitFailure) {
  bool begin = std::exchange(_beginWaits, false);
  if (PQenterPipelineMode(_conn) != 1) return Classify(nullptr);
  // PQexec is not allowed in pipeline mode, so BEGIN and COMMIT go as queries with no parameters.
  auto sendText = [this](const char* sql) {
    return PQsendQueryParams(_conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  };
  bool sent = (!begin || sendText("BEGIN")) &&
              PQsendQueryPrepared(_conn, statement.c_str(), params.Count(), params.Values(), params.Lengths(),
                                  params.Formats(), 0) == 1 &&
              (commitFailure == nullptr || sendText("COMMIT")) && PQpipelineSync(_conn) == 1;
  PgResult result = PgResult::Failed(PgFailure::Unavailable);
  if (sent) {
    std::optional<PgResult> began;
    // Results come in the order sent: BEGIN if it was due, the statement, COMMIT if asked for,
    // then the sync. The reads must match that order exactly.
    if (begin) began = Classify(NextPipelined());
    result = Classify(NextPipelined());
    // When BEGIN fails the server skips the statement, whose own result then says merely that it
    // was skipped; the failure of BEGIN is the one worth returning.
    if (began && !began->Ok()) result = std::move(*began);
    // After a failed statement the server skips everything up to the sync, COMMIT included, so
    // this then reports a failure as well.
    if (commitFailure != nullptr) *commitFailure = Classify(NextPipelined()).Failure();
    pg_result* sync = NextPipelined();
    sent = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
  }
  // A pipeline that did not end where it should leaves the connection in an unknown state.
  if (!sent || PQexitPipelineMode(_conn) != 1) {
    _lost = true;
    result = PgResult::Failed(PgFailure::Unavailable);
    if (commitFailure != nullptr) *commitFailure = PgFailure::Unavailable;
  }
  return result;
}

PgResult PgConnection::Exec(std::string_view sql, const PgParams& params) {
  PgResult failed;
  // Prepared before any waiting BEGIN is sent, so a failure here leaves the BEGIN still waiting.
  const std::string* name = Prepared(sql, params, &failed);
  if (name == nullptr) return failed;
  if (_beginWaits) return Pipeline(*name, params, nullptr);
  return Classify(
      PQexecPrepared(_conn, name->c_str(), params.Count(), params.Values(), params.Lengths(), params.Formats(), 0));
}

PgResult PgConnection::ExecAndCommit(std::string_view sql, const PgParams& params, PgFailure* failure) {
  PgResult failed;
  const std::string* name = Prepared(sql, params, &failed);
  if (name == nullptr) {
    *failure = failed.Failure();
    return failed;
  }
  return Pipeline(*name, params, failure);
}

void PgConnection::RunWaitingBegin() {
  // The flag is cleared before Run is called, because Run calls this method again and would
  // otherwise recurse without end.
  if (std::exchange(_beginWaits, false)) Run("BEGIN");
}

PgResult PgConnection::Run(std::string_view sql) {
  RunWaitingBegin();
  return Classify(PQexec(_conn, std::string(sql).c_str()));
}

bool PgConnection::Begin() {
  // A local check with no round trip: true does not mean that the server has opened a transaction.
  if (Broken()) return false;
  _beginWaits = true;
  return true;
}

bool PgConnection::Commit(PgFailure* failure) {
  // Nothing ran since BEGIN: there is nothing to commit.
  if (std::exchange(_beginWaits, false)) {
    if (failure != nullptr) *failure = PgFailure::None;
    return true;
  }
  PgResult result = Run("COMMIT");
  if (failure != nullptr) *failure = result.Failure();
  return result.Ok();
}

void PgConnection::Rollback() {
  // The server never saw the BEGIN, so dropping the flag is the whole rollback. On a broken
  // connection nothing is sent either: the server ends an open transaction along with its session.
  if (std::exchange(_beginWaits, false)) return;
  if (!Broken()) Run("ROLLBACK");
}

}  // namespace zr::server
