// One finished daily written back the way the game writes it: DailiesUtility
// on the SQLite store replaces the whole "DailyInfos" record and, as the best
// streak grows, updates the player's row of the daily leaderboard. Timed from
// AddDailyEntry until the store has acknowledged both writes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/pending_writes_utility.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "leaderboard_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_clock.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "records/dailies_info.h"
#include "records/dailies_utility.h"
#include "common/preference_keys.h"
#include "write_counting_store.h"

namespace zr::store_bench {
namespace {

constexpr const char* kPlayer = "QZ9X1";
constexpr std::int32_t kDaysPlayed = 365;  // a year of hard dailies, all won

// The record of a player with a year of history behind the entry being added.
DailiesInfo YearOfDailies(const Clock& clock) {
  DailiesInfo info;
  for (DailyGroup* group : {&info.EasyDailyGroup, &info.MediumDailyGroup, &info.HardDailyGroup}) {
    std::int32_t days = group == &info.HardDailyGroup ? kDaysPlayed : kDaysPlayed / 4;
    for (std::int32_t day = 0; day < days; ++day) {
      UtcTime played = clock.LocalMidnight(clock.LocalDate()) - std::chrono::hours(24) * (days - day);
      group->DailyEntries.push_back(DailyEntry{"CRANE", 1 + day % 6, true, played});
    }
    group->CurrentStreak = group->BestStreak = group->TotalCorrect = days;
  }
  return info;
}

// The services the write-back goes through, on a store opened on `path`.
class DailyWriter {
 public:
  explicit DailyWriter(const std::string& path) {
    SqliteStoreOptions options;
    options.path = path;
    options.schema = GameStoreSchema();
    _sqlite = SqliteDocumentStore::Open(_engine.MainThread(), options);
    _store = std::make_unique<WriteCountingStore>(*_sqlite);
    WritePref(_preferences, PrefKeys::AccountId, kPlayer);
    GameObject& object = _engine.CreateObject("Services");
    object.AddComponent<CloudStoreUtility>(*_store);
    object.AddComponent<PendingWritesUtility>(*_store);
    object.AddComponent<AccountUtility>(_preferences, _clock);
    dailies = &object.AddComponent<DailiesUtility>(_preferences, _clock);
    object.AddComponent<DailyLeaderboardUtility>();
  }

  // Puts back the year-long record and the leaderboard row, and loads the
  // record, so every timed entry starts from the same state. False on a failure.
  bool Reset() {
    DailiesInfo info = YearOfDailies(_clock);
    DailyLeaderboardEntry row{"Player " + std::string(kPlayer), kDaysPlayed, 3};
    _store->Set("DailyInfos", kPlayer, ToMap(info));
    _store->Set("HardDailyLeaderboard", kPlayer, ToMap(row));
    bool loaded = false;
    dailies->GrabPlayerDaily([&] { loaded = true; }, {});
    if (!AwaitWrites(2)) return false;
    Await([&] { return loaded; });
    return true;
  }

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

  VirtualFrameClock _frames;
  Engine _engine{_frames};
  FakeClock _clock;
  MemoryPreferences _preferences;
  std::unique_ptr<SqliteDocumentStore> _sqlite;
  std::unique_ptr<WriteCountingStore> _store;
};

void StoreAddDailyEntry(benchmark::State& state) {
  DailyWriter writer(Leaderboard(static_cast<int>(state.range(0))).path);
  for (auto _ : state) {
    state.PauseTiming();
    bool ready = writer.Reset();
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("could not reset the record");
      break;
    }
    // A won daily on a best streak: the record and the leaderboard row.
    writer.dailies->AddDailyEntry("SLATE", 3, true, Difficulty::Hard);
    if (!writer.AwaitWrites(2)) {
      state.SkipWithError("a write failed");
      break;
    }
  }
}

BENCHMARK(StoreAddDailyEntry)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zr::store_bench
