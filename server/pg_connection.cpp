#include "server/pg_connection.h"

#include <charconv>

#include <libpq-fe.h>

#include "platform/log.h"

namespace zr::server {

PgParams& PgParams::Text(std::string value) {
  Push(std::move(value), 0);
  return *this;
}

PgParams& PgParams::Bytes(std::string value) {
  Push(std::move(value), 1);
  return *this;
}

PgParams& PgParams::Int(std::int64_t value) { return Text(std::to_string(value)); }

PgParams& PgParams::Null() {
  Push(std::nullopt, 0);
  return *this;
}

void PgParams::Push(std::optional<std::string> value, int format) {
  _values.push_back(std::move(value));
  _formats.push_back(format);
}

// Built when asked: the values move when the vector grows or the object is copied.
const char* const* PgParams::Values() const {
  _pointers.clear();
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

std::int64_t PgResult::Int(int row, int column) const {
  std::string_view text = Text(row, column);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string PgResult::Bytes(int row, int column) const {
  std::string_view text = Text(row, column);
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
  std::string_view text = PQcmdTuples(_result);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::unique_ptr<PgConnection> PgConnection::Connect(const std::string& conninfo, std::string* error) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    if (error != nullptr) *error = PQerrorMessage(conn);
    PQfinish(conn);
    return nullptr;
  }
  return std::unique_ptr<PgConnection>(new PgConnection(conn));
}

PgConnection::~PgConnection() { PQfinish(_conn); }

bool PgConnection::Broken() const { return PQstatus(_conn) != CONNECTION_OK; }

PgFailure PgConnection::ClassifyState(std::string_view state) const {
  if (state == "40001" || state == "40P01") return PgFailure::Conflict;
  // Connection exceptions, shutdowns, too many connections, an unknown database.
  if (state.starts_with("08") || state.starts_with("57P") || state == "53300" || state == "3D000") {
    return PgFailure::Unavailable;
  }
  return Broken() ? PgFailure::Unavailable : PgFailure::Other;
}

PgResult PgConnection::Classify(pg_result* result) {
  ExecStatusType status = result == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(result);
  const char* state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
  PgFailure failure = ClassifyState(state == nullptr ? "" : state);
  if (failure == PgFailure::Other) {
    // The message names the statement's trouble, never its parameters.
    const char* message =
        result == nullptr ? PQerrorMessage(_conn) : PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    Log(std::string("PostgreSQL: ") + (state == nullptr ? "" : state) + " " + (message == nullptr ? "" : message));
  }
  if (result != nullptr) PQclear(result);
  return PgResult::Failed(failure);
}

PgResult PgConnection::Exec(std::string_view sql, const PgParams& params) {
  auto found = _prepared.find(sql);
  if (found == _prepared.end()) {
    std::string name = "s" + std::to_string(_prepared.size());
    PgResult prepared = Classify(PQprepare(_conn, name.c_str(), std::string(sql).c_str(), params.Count(), nullptr));
    if (!prepared.Ok()) return prepared;
    found = _prepared.emplace(std::string(sql), std::move(name)).first;
  }
  return Classify(PQexecPrepared(_conn, found->second.c_str(), params.Count(), params.Values(), params.Lengths(),
                                 params.Formats(), 0));
}

PgResult PgConnection::Run(std::string_view sql) { return Classify(PQexec(_conn, std::string(sql).c_str())); }

bool PgConnection::Begin() { return Run("BEGIN").Ok(); }

bool PgConnection::Commit(PgFailure* failure) {
  PgResult result = Run("COMMIT");
  if (failure != nullptr) *failure = result.Failure();
  return result.Ok();
}

void PgConnection::Rollback() {
  if (!Broken()) Run("ROLLBACK");
}

}  // namespace zr::server
