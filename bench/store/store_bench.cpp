// Leaderboard-sized reads of the SQLite store, each beside the same SQL run
// directly on the same file; prints the figures and the store/SQL ratios of
// these and of the write-back benchmarks.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "direct_sql.h"
#include "leaderboard_file.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/sqlite_sql.h"
#include "ratio_reporter.h"

namespace zr::store_bench {
namespace {

// The store opened on a built file, the way the game opens it.
struct OpenStore {
  // Declared before the store so that it is destroyed after it.
  MainThreadQueue queue;
  std::unique_ptr<SqliteDocumentStore> store;
};

OpenStore& StoreOn(const LeaderboardFile& file) {
  // The library calls a benchmark function several times; the cache lets those calls share one
  // open store and keeps opening it out of the timed loops.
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

// Spins instead of sleeping, so no wake-up delay enters the figures. It returns only once done()
// holds, so a callback must set what done() tests whatever its status.
template <class Done>
void Wait(MainThreadQueue& queue, Done done) {
  while (!done()) queue.Drain();
}

// Runs one count with the collection as parameter 1, the field as 2, the value as 3 and the ID as
// 4. SQLite reports the highest parameter number, so a text that ends at 3 gets no ID bound.
std::size_t SqlCount(DirectSql& sql, const std::string& text, const LeaderboardFile& file, std::int64_t value,
                     const std::string& id) {
  sqlite3_stmt* statement = sql.Prepare(text);
  sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
  if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_text(statement, 2, file.field.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_int64(statement, 3, value);
  if (sqlite3_bind_parameter_count(statement) >= 4) sqlite3_bind_text(statement, 4, id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(statement);
  // Read before the reset, which ends the current row. A count yields a single row, so one step is
  // enough.
  auto count = static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
  sqlite3_reset(statement);
  return count;
}

// The first call for a size builds the whole file, so benchmarks call this ahead of their timed
// loop.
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
    // Waiting inside the pass times the full round trip and keeps the captured locals alive until
    // the callback has written them.
    Wait(open.queue, [&] { return done; });
    benchmark::DoNotOptimize(rows);
  }
}

void SqlTop20(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  // Prepared outside the loop, so a pass costs binding, stepping and resetting but no SQL
  // compilation.
  sqlite3_stmt* statement = SqlOn(file.path).Prepare(sqlite_sql::TopDescendingSql(file.field));
  for (auto _ : state) {
    sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, 20);
    // StepAll also resets the statement, without which the next pass could not bind to it.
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
    // -1 means no answer yet, since 0 is a real count: nobody is ahead of the leader.
    std::int64_t ahead = -1;
    open.store->Count(CountQuery::Ahead(file.collection, file.field, value, id),
                      [&](StoreStatus, std::int64_t count) { ahead = count; });
    Wait(open.queue, [&] { return ahead >= 0; });
    benchmark::DoNotOptimize(ahead);
  }
}

// Adds two counts: rows with a greater value, and rows with the same value whose ID comes first.
// Among the values 9, 7, 7, 5, the second 7 has one of each, so ahead is 2 and the position 3.
// plainCount switches both texts to the scanning variants.
void SqlPosition(benchmark::State& state, bool common, bool plainCount) {
  const LeaderboardFile& file = FileFor(state);
  DirectSql& sql = SqlOn(file.path);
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
  // Shows the position beside the timing, so the counted and the scanning variant can be compared
  // for the same player.
  state.counters["position"] = static_cast<double>(ahead + 1);
}

void StorePositionTop(benchmark::State& state) { StorePosition(state, false); }
void SqlPositionTop(benchmark::State& state) { SqlPosition(state, false, false); }
void StorePositionCommon(benchmark::State& state) { StorePosition(state, true); }
void SqlPositionCommon(benchmark::State& state) { SqlPosition(state, true, false); }
// Has no entry in kPairings, so it appears in the normal output but not in the ratio table.
void PlainCountPositionCommon(benchmark::State& state) { SqlPosition(state, true, true); }

// --- point read ---

void StorePointRead(benchmark::State& state) {
  const LeaderboardFile& file = FileFor(state);
  OpenStore& open = StoreOn(file);
  std::size_t next = 0;
  for (auto _ : state) {
    // 7919 shares no factor with 100,000 or 1,000,000, so each ID is read once before one repeats.
    // The reads start at 7919, 15838, 23757, the same order SqlPointRead uses.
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
  sqlite3_stmt* statement = SqlOn(file.path).Prepare(std::string(sqlite_sql::ReadDocumentSql()));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& id = file.ids[(next += 7919) % file.ids.size()];
    sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
    // Bound without a copy, as the string belongs to the cached file description and outlives the
    // step.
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
    // All 50 callbacks write to this local, so the pass must not end before the last one has run.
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
  sqlite3_stmt* statement = SqlOn(file.path).Prepare(std::string(sqlite_sql::IdEqualsSql()));
  std::size_t next = 0;
  for (auto _ : state) {
    // Runs the lookups one after another, but a pass still covers 50 of them, so the ratio
    // compares batch with batch.
    for (int i = 0; i < 50; ++i) {
      const std::string& id = file.ids[(next += 7919) % file.ids.size()];
      sqlite3_bind_text(statement, 1, file.collection.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_STATIC);
      benchmark::DoNotOptimize(StepAll(statement));
    }
  }
}

// Both sides of a pair need the same arguments, because PrintRatios matches on them, and
// microseconds, because its table is labelled so.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
  AddMinimum(benchmark);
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

}  // namespace
}  // namespace zr::store_bench

// Repetitions of the store and SQL benchmarks are interleaved at random, so
// that a busy machine slows both sides of a ratio alike; a flag given on the
// command line still wins.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  // Must outlive the argument list, which holds a pointer into its buffer.
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  // Goes right after the program name and ahead of the user's flags: flags are parsed in order and
  // the last value stays.
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  zr::store_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Comes after the whole run, when both sides of each pair have been recorded.
  reporter.PrintRatios();
  // The cached stores and connections are still open here and close only at exit, so nothing may
  // query the files after this.
  zr::store_bench::RemoveBuiltLeaderboards();
  benchmark::Shutdown();
  return 0;
}
