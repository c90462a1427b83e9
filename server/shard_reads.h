#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include "server/pg_connection.h"
#include "server/pg_pool.h"
#include "server/pg_reads.h"

namespace zr::server {

// Document reads of one network thread's sessions, sent by that thread on a
// connection of its own in libpq's non-blocking pipeline mode: a read costs
// no hand-off to a database thread and back. While batches are out, new
// reads wait and go together in the next one, one statement per collection,
// so a busy thread sends fewer, larger statements.
//
// The connection is made on a database thread (a connect may block); until
// it is there, and after it is lost, Read refuses and the caller goes the
// database threads' way, which also answers for a database that is down.
class ShardReads {
 public:
  // Unavailable: the connection was lost with the read out; try elsewhere.
  using Done = std::function<void(DocumentRead)>;

  // Serves the thread that runs `io`.
  ShardReads(boost::asio::io_context& io, PgPool& pool, std::string conninfo);
  ~ShardReads();
  ShardReads(const ShardReads&) = delete;
  ShardReads& operator=(const ShardReads&) = delete;

  // The shard reads of the calling thread, or nullptr.
  static ShardReads* OnThisThread();

  // False when there is no connection now; else `done` runs later on this
  // thread. The names must already be valid.
  bool Read(const std::string& collection, const std::string& id, Done done);

 private:
  struct Wanted {
    std::string collection;
    std::string id;
    Done done;
  };
  struct Batch {
    std::string collection;
    std::vector<Wanted> reads;
  };
  // What the front batch waits for: its rows, the end of its results, its sync.
  enum class Phase { Rows, End, Sync };

  void Connect();
  void Adopt(std::unique_ptr<PgConnection> connection, std::string statement);
  void SendWaiting();
  bool Send(Batch batch);
  void Flush();
  void AwaitResults();
  void OnResults();
  bool TakeResult(pg_result* result);
  void Finish(Batch& batch, const PgResult& result);
  void Fail();

  boost::asio::io_context& _io;
  PgPool& _pool;
  std::string _conninfo;
  std::unique_ptr<PgConnection> _connection;
  std::string _statement;
  std::optional<boost::asio::posix::stream_descriptor> _socket;
  std::uint64_t _generation = 0;  // of the connection; older wait handlers do nothing
  bool _connecting = false;
  std::chrono::steady_clock::time_point _nextAttempt;
  bool _awaitingResults = false;
  bool _awaitingWrite = false;
  std::vector<Wanted> _waiting;
  std::deque<Batch> _sent;
  Phase _phase = Phase::Rows;
  PgResult _rows;
};

}  // namespace zr::server
