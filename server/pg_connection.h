#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace zr::server {

// How a statement failed, as far as the caller has to tell apart.
enum class PgFailure {
  None,
  Conflict,     // serialization failure or deadlock: the transaction may be run again
  Unavailable,  // no connection, or the server is shutting down: answer 503
  Other,        // anything else (a bug, or damaged data): answer 500
};

// Parameters of one statement. Texts and integers go as text; Bytes as binary
// (document IDs are bytea, so any byte, NUL included, reaches the table as is).
class PgParams {
 public:
  PgParams& Text(std::string value);
  PgParams& Bytes(std::string value);
  PgParams& Int(std::int64_t value);
  PgParams& Null();

  int Count() const { return static_cast<int>(_values.size()); }
  // Pointers into the values, valid until this object changes or goes.
  const char* const* Values() const;
  const int* Lengths() const;
  const int* Formats() const { return _formats.data(); }

 private:
  void Push(std::optional<std::string> value, int format);

  std::vector<std::optional<std::string>> _values;
  std::vector<int> _formats;
  mutable std::vector<const char*> _pointers;
  mutable std::vector<int> _lengths;
};

// The rows of a statement, in text form.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(pg_result* result);
  ~PgResult();
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  bool Ok() const { return _failure == PgFailure::None; }
  PgFailure Failure() const { return _failure; }
  int Rows() const;
  bool IsNull(int row, int column) const;
  std::string_view Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  // A bytea column, from its hex text form.
  std::string Bytes(int row, int column) const;
  // Rows changed by an INSERT/UPDATE without RETURNING.
  std::int64_t Affected() const;

  static PgResult Failed(PgFailure failure);

 private:
  pg_result* _result = nullptr;
  PgFailure _failure = PgFailure::Other;
};

// One libpq connection, used by one thread at a time. Statements are prepared
// on first use and kept for the connection's lifetime. A transaction's BEGIN
// waits for its first statement and goes in the same round trip with it, as
// a COMMIT may with the last one (libpq's pipeline mode). Nothing here logs
// parameters: they may hold secrets.
class PgConnection {
 public:
  // Connects; nullptr (with the reason in *error) when the server cannot be reached.
  static std::unique_ptr<PgConnection> Connect(const std::string& conninfo, std::string* error);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  bool Broken() const;
  // Whether the idle connection is still open as far as can be told without
  // a round trip: anything PostgreSQL sent meanwhile (its notice of a
  // shutdown, the end of the stream) means it closed it, though libpq would
  // only notice on the next statement, and fail that one.
  bool StillOpen();

  PgResult Exec(std::string_view sql, const PgParams& params = PgParams());
  // Runs SQL without parameters (BEGIN, COMMIT, schema statements).
  PgResult Run(std::string_view sql);

  // Starts a transaction; BEGIN itself travels with the next statement.
  bool Begin();
  bool Commit(PgFailure* failure = nullptr);
  // Runs the transaction's last statement and commits in one round trip:
  // the statement's result, and the COMMIT's failure in *failure (None when
  // it committed). When the statement fails, nothing is committed (the
  // transaction is left for Rollback).
  PgResult ExecAndCommit(std::string_view sql, const PgParams& params, PgFailure* failure);
  void Rollback();

  pg_conn* Handle() const { return _conn; }

  // For callers that drive the connection themselves (ShardReads, in
  // non-blocking pipeline mode): a result of theirs as a PgResult, and the
  // name of a statement, prepared on first use (nullptr when that failed, in
  // *failed).
  PgResult Classify(pg_result* result);
  const std::string* Prepared(std::string_view sql, const PgParams& params, PgResult* failed);

 private:
  explicit PgConnection(pg_conn* conn) : _conn(conn) {}
  PgFailure ClassifyState(std::string_view state) const;
  // BEGIN when it waits, the statement, and COMMIT when asked, in one round trip.
  PgResult Pipeline(const std::string& statement, const PgParams& params, PgFailure* commitFailure);
  // The next result of a pipeline: the query's own, its end read too.
  pg_result* NextPipelined();
  // Sends a BEGIN that waits before a statement that does not go in a pipeline.
  void RunWaitingBegin();

  pg_conn* _conn;
  std::map<std::string, std::string, std::less<>> _prepared;  // SQL -> statement name
  bool _beginWaits = false;
  bool _lost = false;  // closed, or left midway through a pipeline: never used again
};

}  // namespace zr::server
