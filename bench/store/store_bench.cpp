// Leaderboard-sized reads of the SQLite store, each beside the same SQL run
// directly on the same file; prints the figures and the store/SQL ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "leaderboard_file.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/sqlite_sql.h"

namespace zr::store_bench {
namespace {

// The store opened on a built file, the way the game opens it.
struct OpenStore {
  MainThreadQueue queue;
  std::unique_ptr<SqliteDocumentStore> store;
};

OpenStore& StoreOn(const LeaderboardFile& file) {
  static std::map<std::string, std::unique_ptr<OpenStore>> opened;
  auto& slot = opened[file.path];
  if (!slot) {
    slot = std::make_unique<OpenStore>();
    SqliteStoreOptions options;
    options.path = file.path;
    options.schema = GameStoreSchema();
    slot->store = SqliteDocumentStore::Open(slot->queue, options);
  }
  return *slot;
}

template <class Done>
void Wait(MainThreadQueue& queue, Done done) {
  while (!done()) queue.Drain();
}

// A plain connection with its own prepared statements.
class DirectSql {
 public:
  explicit DirectSql(const std::string& path) { sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr); }
  ~DirectSql() {
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt*& statement = _statements[sql];
    if (statement == nullptr) sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return statement;
  }

 private:
  sqlite3* _db = nullptr;
  std::map<std::string, sqlite3_stmt*> _statements;
};

DirectSql& SqlOn(const LeaderboardFile& file) {
  static std::map<std::string, std::unique_ptr<DirectSql>> opened;
  auto& slot = opened[file.path];
  if (!slot) slot = std::make_unique<DirectSql>(file.path);
  return *slot;
}

// Steps through every row, touching what the store would read of it.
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

std::size_t SqlCount(DirectSql& sql, const std::string& text, const LeaderboardFile& file, std::int64_t value,
                     const std::string& id) {
  sqlite3_stmt* statement = sql.Prepare(text);
  sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
  if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_text(statement, 2, file.field.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_int64(statement, 3, value);
  if (sqlite3_bind_parameter_count(statement) >= 4) sqlite3_bind_text(statement, 4, id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(statement);
  auto count = static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
  sqlite3_reset(statement);
  return count;
}

const LeaderboardFile& FileFor(const benchmark::State& state) { return Leaderboard(static_cast<int>(state.range(0))); }

// --- top 20 ---

void StoreTop20(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  OpenStore& open = StoreOn(file);
  for (auto _ : state) {
    std::size_t rows = 0;
    bool done = false;
    open.store->RunQuery(Query::TopDescending(file.collection, file.field, 20),
                         [&](StoreStatus, const QuerySnapshot& result) {
                           rows = result.Count();
                           done = true;
                         });
    Wait(open.queue, [&] { return done; });
    benchmark::DoNotOptimize(rows);
  }
}

void SqlTop20(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  sqlite3_stmt* statement = SqlOn(file).Prepare(sqlite_sql::TopDescendingSql(file.field));
  for (auto _ : state) {
    sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, 20);
    benchmark::DoNotOptimize(StepAll(statement));
  }
}

// --- position: 1 + the rows a descending, ID-tie-broken order puts ahead ---

void StorePosition(benchmark::State& state, bool common) {
  const LeaderboardFile& file = FileFor(state);
  OpenStore& open = StoreOn(file);
  const std::string& id = common ? file.commonPlayer : file.topPlayer;
  std::int64_t value = common ? file.commonValue : file.topValue;
  for (auto _ : state) {
    std::int64_t ahead = -1;
    open.store->Count(CountQuery::Ahead(file.collection, file.field, value, id),
                      [&](StoreStatus, std::int64_t count) { ahead = count; });
    Wait(open.queue, [&] { return ahead >= 0; });
    benchmark::DoNotOptimize(ahead);
  }
}

void SqlPosition(benchmark::State& state, bool common, bool plainCount) {
  const LeaderboardFile& file = FileFor(state);
  DirectSql& sql = SqlOn(file);
  const std::string& id = common ? file.commonPlayer : file.topPlayer;
  std::int64_t value = common ? file.commonValue : file.topValue;
  std::string greater = plainCount ? sqlite_sql::ScanGreaterSql(file.field) : sqlite_sql::CountedGreaterSql();
  std::string tied = plainCount ? sqlite_sql::ScanEqualBeforeSql(file.field)
                                : sqlite_sql::CountedEqualBeforeSql(file.field);
  std::size_t ahead = 0;
  for (auto _ : state) {
    ahead = SqlCount(sql, greater, file, value, id) + SqlCount(sql, tied, file, value, id);
    benchmark::DoNotOptimize(ahead);
  }
  state.counters["position"] = static_cast<double>(ahead + 1);
}

void StorePositionTop(benchmark::State& state) { StorePosition(state, false); }
void SqlPositionTop(benchmark::State& state) { SqlPosition(state, false, false); }
void StorePositionCommon(benchmark::State& state) { StorePosition(state, true); }
void SqlPositionCommon(benchmark::State& state) { SqlPosition(state, true, false); }
void PlainCountPositionCommon(benchmark::State& state) { SqlPosition(state, true, true); }

// --- point read ---

void StorePointRead(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  OpenStore& open = StoreOn(file);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& id = file.ids[(next += 7919) % file.ids.size()];
    bool done = false;
    open.store->Get(file.collection, id, [&](StoreStatus, const DocumentSnapshot& snapshot) {
      benchmark::DoNotOptimize(snapshot.Data.size());
      done = true;
    });
    Wait(open.queue, [&] { return done; });
  }
}

void SqlPointRead(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  sqlite3_stmt* statement = SqlOn(file).Prepare(std::string(sqlite_sql::ReadDocumentSql()));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& id = file.ids[(next += 7919) % file.ids.size()];
    sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_STATIC);
    benchmark::DoNotOptimize(StepAll(statement));
  }
}

// --- the friends view: 50 rows fetched by ID, all asked at once ---

void StoreFriends50(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  OpenStore& open = StoreOn(file);
  std::size_t next = 0;
  for (auto _ : state) {
    int answered = 0;
    for (int i = 0; i < 50; ++i) {
      const std::string& id = file.ids[(next += 7919) % file.ids.size()];
      open.store->RunQuery(Query::WhereIdEquals(file.collection, id),
                           [&](StoreStatus, const QuerySnapshot&) { ++answered; });
    }
    Wait(open.queue, [&] { return answered == 50; });
  }
}

void SqlFriends50(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  sqlite3_stmt* statement = SqlOn(file).Prepare(std::string(sqlite_sql::IdEqualsSql()));
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const std::string& id = file.ids[(next += 7919) % file.ids.size()];
      sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_STATIC);
      benchmark::DoNotOptimize(StepAll(statement));
    }
  }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(StoreTop20)->Apply(Sizes);
BENCHMARK(SqlTop20)->Apply(Sizes);
BENCHMARK(StorePositionTop)->Apply(Sizes);
BENCHMARK(SqlPositionTop)->Apply(Sizes);
BENCHMARK(StorePositionCommon)->Apply(Sizes);
BENCHMARK(SqlPositionCommon)->Apply(Sizes);
BENCHMARK(PlainCountPositionCommon)->Apply(Sizes);
BENCHMARK(StorePointRead)->Apply(Sizes);
BENCHMARK(SqlPointRead)->Apply(Sizes);
BENCHMARK(StoreFriends50)->Apply(Sizes);
BENCHMARK(SqlFriends50)->Apply(Sizes);

// Prints as usual, and keeps each run's time for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) _microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    std::printf("\nstore time / same SQL run directly (target under 1.5)\n");
    for (const auto& [name, storeTime] : _microseconds) {
      if (!name.starts_with("Store")) continue;
      auto direct = _microseconds.find("Sql" + name.substr(5));
      if (direct == _microseconds.end() || direct->second <= 0) continue;
      std::printf("  %-28s %9.2f us / %9.2f us = %5.2f\n", name.c_str(), storeTime, direct->second,
                  storeTime / direct->second);
    }
  }

 private:
  std::map<std::string, double> _microseconds;
};

}  // namespace
}  // namespace zr::store_bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zr::store_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  zr::store_bench::RemoveBuiltLeaderboards();
  benchmark::Shutdown();
  return 0;
}
