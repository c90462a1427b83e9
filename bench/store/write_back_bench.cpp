// A finished round written back the way the game writes it: DailiesUtility on
// the SQLite store replaces the whole "DailyInfos" record and, on a new best
// streak, updates the player's row of the daily leaderboard. The argument is
// the number of entries the record already holds.
//
// - StoreWriteBack: from AddDailyEntry until the store has acknowledged both writes;
// - StoreWriteBackMain: the part of it spent on the main thread (the call itself);
// - SqlWriteBack: the floor, the same two commits as plain SQL on the same file,
//   with the texts already encoded.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "direct_sql.h"
#include "leaderboard_file.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_clock.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/sqlite_sql.h"
#include "platform/store/value_json.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "ratio_reporter.h"
#include "records/dailies_info.h"
#include "records/dailies_utility.h"
#include "shell/preference_keys.h"
#include "write_counting_store.h"

namespace zr::store_bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPlayer = "QZ9X1";
constexpr const char* kRecords = "DailyInfos";
constexpr const char* kBoard = "HardDailyLeaderboard";
constexpr int kLeaderboardRows = 1'000'000;

// A player whose hard dailies hold `entries` won days in a row, the last one
// yesterday: the next win is a new best streak.
DailiesInfo HistoryOf(const zr::Clock& clock, int entries) {
  DailiesInfo info;
  DailyGroup& hard = info.HardDailyGroup;
  UtcTime today = clock.LocalMidnight(clock.LocalDate());
  for (int day = 0; day < entries; ++day) {
    hard.DailyEntries.push_back(DailyEntry{"CRANE", 1 + day % 6, true, today - std::chrono::hours(24) * (entries - day)});
  }
  hard.CurrentStreak = hard.BestStreak = hard.TotalCorrect = entries;
  return info;
}

DailyLeaderboardEntry RowOf(int bestStreak) { return {"Player " + std::string(kPlayer), bestStreak, 3}; }

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The services the write-back goes through, on a store opened on `path`.
class DailyWriter {
 public:
  DailyWriter(const std::string& path, int entries) : _entries(entries) {
    SqliteStoreOptions options;
    options.path = path;
    options.schema = GameStoreSchema();
    _sqlite = SqliteDocumentStore::Open(_engine.MainThread(), options);
    _store = std::make_unique<WriteCountingStore>(*_sqlite);
    WritePref(_preferences, PrefKeys::AccountId, kPlayer);
    GameObject& object = _engine.CreateObject("Services");
    object.AddComponent<CloudStoreUtility>(*_store);
    object.AddComponent<AccountUtility>(_preferences, _clock);
    dailies = &object.AddComponent<DailiesUtility>(_preferences, _clock);
    object.AddComponent<DailyLeaderboardUtility>();
  }

  // Puts back the record and the leaderboard row, and loads the record, so
  // every timed round starts from the same state. False on a failure.
  bool Reset() {
    _store->Set(kRecords, kPlayer, ToMap(HistoryOf(_clock, _entries)));
    _store->Set(kBoard, kPlayer, ToMap(RowOf(_entries)));
    bool loaded = false;
    dailies->GrabPlayerDaily([&] { loaded = true; }, {});
    if (!AwaitWrites(2)) return false;
    Await([&] { return loaded; });
    return true;
  }

  // A won daily on a best streak: the record and the leaderboard row.
  void PlayRound() { dailies->AddDailyEntry("SLATE", 3, true, Difficulty::Hard); }

  // Waits until `count` more writes have been acknowledged; false if one failed.
  bool AwaitWrites(int count) {
    int target = _store->Acknowledged() + count;
    Await([&] { return _store->Acknowledged() >= target; });
    return _store->Failed() == 0;
  }

  DailiesUtility* dailies = nullptr;

 private:
  template <class Done>
  void Await(Done done) {
    while (!done()) _engine.MainThread().Drain();
  }

  int _entries;
  VirtualFrameClock _frames;
  Engine _engine{_frames};
  FakeClock _clock;
  MemoryPreferences _preferences;
  std::unique_ptr<SqliteDocumentStore> _sqlite;
  std::unique_ptr<WriteCountingStore> _store;
};

// Times one part of each round: the whole of it, or the main thread's part.
void StoreRound(benchmark::State& state, bool mainThreadOnly) {
  DailyWriter writer(Leaderboard(kLeaderboardRows).path, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!writer.Reset()) {
      state.SkipWithError("could not reset the record");
      break;
    }
    Clock::time_point start = Clock::now();
    writer.PlayRound();
    double mainThread = Seconds(start);
    bool written = writer.AwaitWrites(2);
    state.SetIterationTime(mainThreadOnly ? mainThread : Seconds(start));
    if (!written) {
      state.SkipWithError("a write failed");
      break;
    }
  }
}

void StoreWriteBack(benchmark::State& state) { StoreRound(state, false); }
void StoreWriteBackMain(benchmark::State& state) { StoreRound(state, true); }

// The commits of a round as plain SQL: each document's text replaced in its
// own write transaction, the leaderboard row read first as an update reads it.
class PlainWrites {
 public:
  explicit PlainWrites(const std::string& path) : _sql(SqlOn(path)) {}

  void Commit(const char* collection, const std::string& json, bool readFirst) {
    _sql.Execute("BEGIN IMMEDIATE");
    if (readFirst) {
      sqlite3_stmt* read = _sql.Prepare(std::string(sqlite_sql::ReadDocumentSql()));
      sqlite3_bind_text(read, 1, collection, -1, SQLITE_STATIC);
      sqlite3_bind_text(read, 2, kPlayer, -1, SQLITE_STATIC);
      benchmark::DoNotOptimize(StepAll(read));
    }
    sqlite3_stmt* write = _sql.Prepare(std::string(sqlite_sql::WriteDocumentSql()));
    sqlite3_bind_text(write, 1, collection, -1, SQLITE_STATIC);
    sqlite3_bind_text(write, 2, kPlayer, -1, SQLITE_STATIC);
    sqlite3_bind_text(write, 3, json.data(), static_cast<int>(json.size()), SQLITE_STATIC);
    sqlite3_step(write);
    sqlite3_reset(write);
    _sql.Execute("COMMIT");
  }

 private:
  DirectSql& _sql;
};

void SqlWriteBack(benchmark::State& state) {
  int entries = static_cast<int>(state.range(0));
  FakeClock clock;
  DailiesInfo before = HistoryOf(clock, entries);
  DailiesInfo after = before;  // and today's win, as AddDailyEntry leaves it
  after.HardDailyGroup.DailyEntries.push_back(DailyEntry{"SLATE", 3, true, clock.LocalMidnight(clock.LocalDate())});
  after.HardDailyGroup.CurrentStreak = after.HardDailyGroup.BestStreak = entries + 1;
  std::string recordBefore = *EncodeDocumentJson(ToMap(before));
  std::string recordAfter = *EncodeDocumentJson(ToMap(after));
  std::string rowBefore = *EncodeDocumentJson(ToMap(RowOf(entries)));
  std::string rowAfter = *EncodeDocumentJson(ToMap(RowOf(entries + 1)));
  PlainWrites writes(Leaderboard(kLeaderboardRows).path);
  for (auto _ : state) {
    writes.Commit(kRecords, recordBefore, false);
    writes.Commit(kBoard, rowBefore, false);
    Clock::time_point start = Clock::now();
    writes.Commit(kBoard, rowAfter, true);
    writes.Commit(kRecords, recordAfter, false);
    state.SetIterationTime(Seconds(start));
  }
}

void Histories(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(15)->Arg(1'000)->Arg(5'000)->Arg(7'501);
  benchmark->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);
  AddMinimum(benchmark);
}

BENCHMARK(StoreWriteBack)->Apply(Histories);
BENCHMARK(StoreWriteBackMain)->Apply(Histories);
BENCHMARK(SqlWriteBack)->Apply(Histories);

}  // namespace
}  // namespace zr::store_bench
