// A finished daily written back: the whole "DailyInfos" record replaced and,
// on a new best streak, the player's row of the daily leaderboard updated.
// The argument is the number of entries the record already holds.
//
// - StoreRound: the game's own round, DailiesUtility::AddDailyEntry on the
//   SQLite store, until both writes are acknowledged. The game keeps at most
//   kKeptEntries entries, so this runs up to that many.
// - StoreWriteBack: the same two writes made straight on the store, as the
//   records and leaderboard services make them, for records of any length.
// - ...Main: the part of either spent on the main thread (the calls themselves).
// - SqlRound, SqlWriteBack: the floor, the same two commits as plain SQL on
//   the same file, with the texts already encoded.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "common/preference_keys.h"
#include "direct_sql.h"
#include "leaderboard_file.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "leaderboards/record_bests.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_clock.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/sqlite_sql.h"
#include "platform/store/value_json.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "ratio_reporter.h"
#include "records/challenges_utility.h"
#include "records/dailies_info.h"
#include "records/dailies_utility.h"
#include "records/record_history.h"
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
    hard.DailyEntries.push_back(
        DailyEntry{"CRANE", 1 + day % 6, true, today - std::chrono::hours(24) * (entries - day)});
  }
  hard.CurrentStreak = hard.BestStreak = hard.TotalCorrect = entries;
  return info;
}

// The record after today's win, as AddDailyEntry leaves it; `trimmed` as the game trims it.
DailiesInfo AfterTodaysWin(const zr::Clock& clock, int entries, bool trimmed) {
  DailiesInfo info = HistoryOf(clock, entries);
  DailyGroup& hard = info.HardDailyGroup;
  hard.DailyEntries.push_back(DailyEntry{"SLATE", 3, true, clock.LocalMidnight(clock.LocalDate())});
  if (trimmed) TrimDailyEntries(hard);
  hard.CurrentStreak = hard.BestStreak = entries + 1;
  return info;
}

DailyLeaderboardEntry RowOf(int bestStreak) { return {"Player " + std::string(kPlayer), bestStreak, 3}; }

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A SQLite store on the leaderboard file, counting acknowledged writes.
class CountingStore {
 public:
  explicit CountingStore(MainThreadQueue& queue) {
    SqliteStoreOptions options;
    options.path = Leaderboard(kLeaderboardRows).path;
    options.schema = GameStoreSchema();
    _sqlite = SqliteDocumentStore::Open(queue, options);
    store = std::make_unique<WriteCountingStore>(*_sqlite);
  }

  // Puts back the record of `entries` and the player's row.
  void Reset(const zr::Clock& clock, int entries) {
    store->Set(kRecords, kPlayer, ToMap(HistoryOf(clock, entries)));
    store->Set(kBoard, kPlayer, ToMap(RowOf(entries)));
  }

  std::unique_ptr<WriteCountingStore> store;

 private:
  std::unique_ptr<SqliteDocumentStore> _sqlite;
};

// The game's services on that store.
class DailyWriter {
 public:
  explicit DailyWriter(int entries) : _entries(entries) {
    WritePref(_preferences, PrefKeys::AccountId, kPlayer);
    GameObject& object = _engine.CreateObject("Services");
    object.AddComponent<CloudStoreUtility>(*_store.store);
    object.AddComponent<AccountUtility>(_preferences, _clock);
    _dailies = &object.AddComponent<DailiesUtility>(_preferences, _clock);
    ChallengesUtility& challenges = object.AddComponent<ChallengesUtility>(_preferences);
    object.AddComponent<DailyLeaderboardUtility>();
    SendRecordBestsToLeaderboards(*_dailies, challenges);
  }

  // Puts back the record and the row and loads the record, so every timed
  // round starts from the same state. False on a failure.
  bool Reset() {
    _store.Reset(_clock, _entries);
    bool loaded = false;
    _dailies->GrabPlayerDaily([&] { loaded = true; }, {});
    if (!AwaitWrites(2)) return false;
    Await([&] { return loaded; });
    return true;
  }

  // A won daily on a best streak: the record and the leaderboard row.
  void PlayRound() { _dailies->AddDailyEntry("SLATE", 3, true, Difficulty::Hard); }

  // Waits until `count` more writes have been acknowledged; false if one failed.
  bool AwaitWrites(int count) {
    int target = _store.store->Acknowledged() + count;
    Await([&] { return _store.store->Acknowledged() >= target; });
    return _store.store->Failed() == 0;
  }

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
  CountingStore _store{_engine.MainThread()};
  DailiesUtility* _dailies = nullptr;
};

// Times one part of each round: the whole of it, or the main thread's part.
void StoreRound(benchmark::State& state, bool mainThreadOnly) {
  DailyWriter writer(static_cast<int>(state.range(0)));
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

void StoreRound(benchmark::State& state) { StoreRound(state, false); }
void StoreRoundMain(benchmark::State& state) { StoreRound(state, true); }

// The round's two writes as the services make them: the row updated, the
// record (already in memory) given whole.
void StoreWriteBack(benchmark::State& state, bool mainThreadOnly) {
  int entries = static_cast<int>(state.range(0));
  FakeClock clock;
  MainThreadQueue queue;
  CountingStore counting(queue);
  WriteCountingStore& store = *counting.store;
  DailiesInfo after = AfterTodaysWin(clock, entries, false);
  auto await = [&](int target) {
    while (store.Acknowledged() < target) queue.Drain();
  };
  for (auto _ : state) {
    counting.Reset(clock, entries);
    await(store.Acknowledged() + 2);
    int target = store.Acknowledged() + 2;
    Clock::time_point start = Clock::now();
    store.Update(kBoard, kPlayer, {{"BestStreak", entries + 1}});
    store.SetRecord(kRecords, kPlayer, RecordDocument(after));
    double mainThread = Seconds(start);
    await(target);
    state.SetIterationTime(mainThreadOnly ? mainThread : Seconds(start));
    if (store.Failed() != 0) {
      state.SkipWithError("a write failed");
      break;
    }
  }
}

void StoreWriteBack(benchmark::State& state) { StoreWriteBack(state, false); }
void StoreWriteBackMain(benchmark::State& state) { StoreWriteBack(state, true); }

// The commits of a round as plain SQL: each document's text replaced in its
// own write transaction, the leaderboard row read first as an update reads it.
class PlainWrites {
 public:
  PlainWrites() : _sql(SqlOn(Leaderboard(kLeaderboardRows).path)) {}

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

void SqlCommits(benchmark::State& state, bool trimmed) {
  int entries = static_cast<int>(state.range(0));
  FakeClock clock;
  std::string recordBefore = *EncodeDocumentJson(ToMap(HistoryOf(clock, entries)));
  std::string recordAfter = *EncodeDocumentJson(ToMap(AfterTodaysWin(clock, entries, trimmed)));
  std::string rowBefore = *EncodeDocumentJson(ToMap(RowOf(entries)));
  std::string rowAfter = *EncodeDocumentJson(ToMap(RowOf(entries + 1)));
  PlainWrites writes;
  for (auto _ : state) {
    writes.Commit(kRecords, recordBefore, false);
    writes.Commit(kBoard, rowBefore, false);
    Clock::time_point start = Clock::now();
    writes.Commit(kBoard, rowAfter, true);
    writes.Commit(kRecords, recordAfter, false);
    state.SetIterationTime(Seconds(start));
  }
}

void SqlRound(benchmark::State& state) { SqlCommits(state, true); }
void SqlWriteBack(benchmark::State& state) { SqlCommits(state, false); }

void Timed(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);
  AddMinimum(benchmark);
}

void RoundHistories(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(15)->Arg(static_cast<int>(kKeptEntries) - 1);
  Timed(benchmark);
}

void RecordLengths(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1'000)->Arg(5'000)->Arg(7'501);
  Timed(benchmark);
}

BENCHMARK(StoreRound)->Apply(RoundHistories);
BENCHMARK(StoreRoundMain)->Apply(RoundHistories);
BENCHMARK(SqlRound)->Apply(RoundHistories);
BENCHMARK(StoreWriteBack)->Apply(RecordLengths);
BENCHMARK(StoreWriteBackMain)->Apply(RecordLengths);
BENCHMARK(SqlWriteBack)->Apply(RecordLengths);

}  // namespace
}  // namespace zr::store_bench
