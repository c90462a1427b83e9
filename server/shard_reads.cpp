/*
 * Reads single documents from a network thread without blocking it, over a PostgreSQL connection
 * of its own in pipeline mode. Read queues a request, SendWaiting groups the queue into one
 * statement per collection, and socket waits lead to OnResults, which passes results through
 * TakeResult to Finish and so to the callbacks. Connecting runs as a pool job, and Adopt takes the
 * connection over back on the shard's thread. There are no locks: the other members rely on
 * running on that thread. When the connection breaks, Fail drops it, and a later Read starts a new
 * attempt.
 */
#include "server/shard_reads.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>

#include <boost/asio/post.hpp>

#include "server/pg_sql.h"

namespace zr::server {

namespace asio = boost::asio;

namespace {

// Set by the handler the constructor posts, so it stays null on other threads and until the
// shard's context runs.
thread_local ShardReads* t_current = nullptr;

// Statements out at once: one runs while the next is on its way.
constexpr std::size_t kMaxBatchesOut = 2;
// Further reads of the same collection open another batch: 150 of them go out as 64, 64 and 22.
constexpr std::size_t kMaxReadsPerBatch = 64;
// How long a shard that could not connect leaves its reads to the database threads.
constexpr std::chrono::milliseconds kRetryPause{250};

// {"\\x4142",...}: the IDs as a bytea[] literal.
std::string IdArray(const std::vector<std::string>& ids) {
  // Two backslashes reach the server; the array parser takes one away and leaves \x4142 for bytea.
  // Hex digits need no quoting, whatever bytes an ID holds. No IDs give "{}".
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "{";
  for (const std::string& id : ids) {
    if (text.size() > 1) text += ',';
    text += "\"\\\\x";
    for (unsigned char byte : id) {
      text += kDigits[byte >> 4];
      text += kDigits[byte & 0xF];
    }
    text += '"';
  }
  return text + "}";
}

}  // namespace

ShardReads::ShardReads(asio::io_context& io, PgPool& pool, std::string conninfo)
    : _io(io), _pool(pool), _conninfo(std::move(conninfo)) {
  asio::post(_io, [this] { t_current = this; });
}

ShardReads::~ShardReads() {
  // The descriptor is libpq's: PgConnection closes it.
  if (_socket) _socket->release();
}

ShardReads* ShardReads::OnThisThread() { return t_current; }

// False means the read was not taken and `done` will not be called, so the caller has to read
// another way. After true the answer comes through `done`, from Finish or Fail; a failed send can
// call it before Read returns.
bool ShardReads::Read(const std::string& collection, const std::string& id, Done done) {
  if (_connection == nullptr) {
    Connect();
    return false;
  }
  _waiting.push_back(Wanted{collection, id, std::move(done)});
  // With enough batches out the read stays in the queue, and OnResults sends it together with
  // whatever else has gathered by then.
  if (_sent.size() < kMaxBatchesOut) SendWaiting();
  return true;
}

void ShardReads::Connect() {
  // Reads keep calling this while there is no connection; one attempt runs at a time, and a failed
  // one is followed by a pause.
  if (_connecting || std::chrono::steady_clock::now() < _nextAttempt) return;
  _connecting = true;
  // Runs on a database thread, so the shard's thread does not wait for the connection. The pool's
  // own connection is left unused.
  bool queued = _pool.Submit([this](PgConnection*) {
    std::string error;
    std::unique_ptr<PgConnection> connection = PgConnection::Connect(_conninfo, &error);
    // PostgreSQL would plan the batch again for every run, its cost guessed
    // from each run's IDs, for the same index look-up each time.
    if (connection != nullptr && !connection->Run("SET plan_cache_mode = force_generic_plan").Ok()) connection.reset();
    PgResult failed;
    const std::string* statement =
        connection == nullptr ? nullptr
                              : connection->Prepared(pg_sql::kReadDocuments, PgParams().Text("").Text(""), &failed);
    if (statement == nullptr) connection.reset();
    std::string name = statement == nullptr ? std::string() : *statement;
    // Members change only on the shard's thread, so the result is posted back there.
    asio::post(_io, [this, connection = std::move(connection), name]() mutable {
      Adopt(std::move(connection), std::move(name));
    });
  });
  // A job the pool refused never reaches Adopt, so the flag is cleared here; otherwise no later
  // attempt could start.
  if (!queued) _connecting = false;
}

void ShardReads::Adopt(std::unique_ptr<PgConnection> connection, std::string statement) {
  _connecting = false;
  if (connection == nullptr || PQsetnonblocking(connection->Handle(), 1) != 0 ||
      PQenterPipelineMode(connection->Handle()) != 1) {
    _nextAttempt = std::chrono::steady_clock::now() + kRetryPause;
    return;
  }
  _connection = std::move(connection);
  _statement = std::move(statement);
  // The descriptor is only watched for readiness; libpq does the reading and writing and keeps
  // ownership.
  _socket.emplace(_io, PQsocket(_connection->Handle()));
  // Wait handlers carry the number they were started with, so those of an earlier connection find
  // a different one and do nothing.
  ++_generation;
  _phase = Phase::Rows;
}

void ShardReads::SendWaiting() {
  // One batch per collection, in the order their first reads came.
  std::vector<Batch> batches;
  for (Wanted& wanted : _waiting) {
    auto batch = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) {
      return b.collection == wanted.collection && b.reads.size() < kMaxReadsPerBatch;
    });
    if (batch == batches.end()) batch = batches.insert(batches.end(), Batch{wanted.collection, {}});
    batch->reads.push_back(std::move(wanted));
  }
  _waiting.clear();
  for (Batch& batch : batches) {
    if (!Send(std::move(batch))) return Fail();
  }
  Flush();
  AwaitResults();
}

bool ShardReads::Send(Batch batch) {
  std::vector<std::string> ids;
  for (const Wanted& wanted : batch.reads) ids.push_back(wanted.id);
  PgParams params = PgParams().Text(batch.collection).Text(IdArray(ids));
  // Recorded before sending, so that Fail finds the batch when the send does not succeed.
  _sent.push_back(std::move(batch));
  pg_conn* conn = _connection->Handle();
  // The sync after each statement ends its implicit transaction, so an error in one batch does not
  // abort the next. It also yields the result TakeResult waits for last.
  return PQsendQueryPrepared(conn, _statement.c_str(), params.Count(), params.Values(), params.Lengths(),
                             params.Formats(), 0) == 1 &&
         PQpipelineSync(conn) == 1;
}

void ShardReads::Flush() {
  if (_connection == nullptr || _awaitingWrite) return;
  // PQflush gives 0 when all is sent, 1 when the socket took only part, and -1 on failure. For 1
  // the rest goes out once the socket can be written to.
  int flushed = PQflush(_connection->Handle());
  if (flushed < 0) return Fail();
  if (flushed == 0) return;
  _awaitingWrite = true;
  _socket->async_wait(asio::posix::stream_descriptor::wait_write,
                      [this, generation = _generation](boost::system::error_code error) {
                        if (generation != _generation) return;
                        _awaitingWrite = false;
                        if (error) return Fail();
                        // libpq takes in what has arrived while it waits to
                        // send, which the socket then no longer signals.
                        OnResults();
                      });
}

void ShardReads::AwaitResults() {
  // Flush may just have ended in Fail, hence the test of the connection. The flag keeps a single
  // read wait pending.
  if (_connection == nullptr || _awaitingResults || _sent.empty()) return;
  _awaitingResults = true;
  _socket->async_wait(asio::posix::stream_descriptor::wait_read,
                      [this, generation = _generation](boost::system::error_code error) {
                        if (generation != _generation) return;
                        _awaitingResults = false;
                        if (error) return Fail();
                        OnResults();
                      });
}

void ShardReads::OnResults() {
  pg_conn* conn = _connection->Handle();
  if (PQconsumeInput(conn) == 0) return Fail();
  // PQgetResult would block while PQisBusy says 1, so that is asked before every result. The loop
  // cannot stop at a null result, as a null also ends each statement's results within the
  // pipeline.
  while (!_sent.empty() && PQisBusy(conn) == 0) {
    if (!TakeResult(PQgetResult(conn))) return Fail();
  }
  if (!_waiting.empty() && _sent.size() < kMaxBatchesOut) return SendWaiting();
  Flush();
  AwaitResults();
}

// Each batch's results: its rows (or its failure), the null that ends them, its sync.
bool ShardReads::TakeResult(pg_result* result) {
  // Two batches out arrive as rows, null, sync, rows, null, sync. Anything out of that order
  // returns false, and OnResults drops the connection.
  switch (_phase) {
    case Phase::Rows:
      if (result == nullptr) return false;
      _rows = _connection->Classify(result);
      _phase = Phase::End;
      return true;
    case Phase::End:
      if (result != nullptr) {
        PQclear(result);
        return false;
      }
      _phase = Phase::Sync;
      return true;
    case Phase::Sync: {
      bool synced = result != nullptr && PQresultStatus(result) == PGRES_PIPELINE_SYNC;
      if (result != nullptr) PQclear(result);
      if (!synced) return false;
      // The batch leaves _sent and the phase is reset before the callbacks run, because a callback
      // may call Read: the count of batches out is then right, and a Fail in there does not hand
      // these reads back a second time.
      Batch batch = std::move(_sent.front());
      _sent.pop_front();
      _phase = Phase::Rows;
      PgResult rows = std::move(_rows);
      Finish(batch, rows);
      // A callback's Read can have ended in Fail; false then keeps OnResults from using its old
      // connection pointer.
      return _connection != nullptr;
    }
  }
  return false;
}

void ShardReads::Finish(Batch& batch, const PgResult& result) {
  std::map<std::string, DocumentRead, std::less<>> found;
  // The answer for IDs without a row: NotFound when the query succeeded, otherwise the query's
  // failure for the whole batch.
  DbStatus status = result.Ok() ? DbStatus::NotFound : FromFailure(result.Failure());
  for (int row = 0; result.Ok() && row < result.Rows(); ++row) {
    DocumentRead read = PgReads::RowRead(result, row, batch.collection, DocumentForm::WireText);
    found.emplace(read.document.id, std::move(read));
  }
  for (Wanted& wanted : batch.reads) {
    auto hit = found.find(wanted.id);
    DocumentRead read;
    if (hit != found.end()) {
      // Copied, not moved, as the same ID may be asked for twice in one batch and has only one
      // row.
      read = hit->second;
    } else {
      read.status = status;
      read.document.id = wanted.id;
    }
    wanted.done(std::move(read));
  }
}

// The connection is gone: every read still out or waiting is handed back.
void ShardReads::Fail() {
  std::vector<Wanted> lost = std::move(_waiting);
  _waiting.clear();
  for (Batch& batch : _sent) {
    for (Wanted& wanted : batch.reads) lost.push_back(std::move(wanted));
  }
  _sent.clear();
  ++_generation;
  if (_socket) {
    boost::system::error_code ignored;
    _socket->cancel(ignored);
    // Gives the descriptor up without closing it, which has to happen before the connection that
    // owns it is destroyed.
    _socket->release();
    _socket.reset();
  }
  _connection.reset();
  _awaitingResults = _awaitingWrite = false;
  _nextAttempt = std::chrono::steady_clock::now() + kRetryPause;
  // Callbacks run last, when the state is already reset: a Read made from one finds no connection,
  // and the pause set above keeps it from starting a new attempt at once.
  for (Wanted& wanted : lost) {
    DocumentRead read;
    read.status = DbStatus::Unavailable;
    read.document.id = wanted.id;
    wanted.done(std::move(read));
  }
}

}  // namespace zr::server
