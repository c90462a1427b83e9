// The remote store as the frame loop sees it, against a live server on
// loopback (tools/bench_remote_store.sh starts the cluster):
// - a round's write-back (the dailies record with a year of entries per
//   difficulty, the account, the leaderboard row, in one commit): main-thread
//   time of the call and of the frames' queue drains until it is done, with
//   the server up and with it down;
// - the queue after an hour offline: the round ends of an hour of play
//   queued with the server down, then the time to send them all.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/account_info.h"
#include "platform/store/remote/remote_document_store.h"
#include "records/dailies_info.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

using Clock = std::chrono::steady_clock;

// One round end every 20 s for an hour: 180 round-end commits.
constexpr int kRoundsInAnHour = 180;
// Also the offset between the runs' round numbers: 0 to 199 online, 200 to 399 offline, and from
// 400 for the hour's queue.
constexpr int kMeasuredRounds = 200;

// Each difficulty gets 365 + `extra` entries, so the record grows with the round: 365 at round 0,
// 565 at round 200.
DailiesInfo YearOfDailies(int extra) {
  DailiesInfo info;
  for (DailyGroup* group : {&info.EasyDailyGroup, &info.MediumDailyGroup, &info.HardDailyGroup}) {
    for (int day = 0; day < 365 + extra; ++day) {
      // Entries lie 24 hours apart from the clock's epoch, so no two in a group share a day.
      group->DailyEntries.push_back({"CRANE", 1 + day % 6, day % 5 != 0, UtcTime{} + std::chrono::hours(24 * day)});
    }
    group->BestStreak = 12;
  }
  return info;
}

// Coins, streak and dailies all depend on `round`, so no commit repeats the one before it.
WriteBatch RoundEnd(const std::string& account, int round) {
  AccountInfo info;
  info.DisplayName = "BENCH";
  info.AccountID = account;
  info.Coins = 100 + round;
  info.UnlockedThemes = {1, 2, 3};
  WriteBatch batch;
  // Two records are set whole and one field of the leaderboard row is updated. Run's first commit
  // has put that row there.
  batch.SetRecord("DailyInfos", account, RecordDocument(YearOfDailies(round)))
      .SetRecord("AccountInfo", account, RecordDocument(info))
      .Update("EasyDailyLeaderboard", account, {{"BestStreak", 12 + round}});
  return batch;
}

struct Costs {
  std::vector<double> callMicros;
  std::vector<double> drainMicros;  // the longest drain a round's completion took
};

double Micros(Clock::duration span) { return std::chrono::duration<double, std::micro>(span).count(); }

// Commits one round at a time and waits for its callback before the next, so the figures never
// include a backlog of this loop's own making. The wait has no time limit: it relies on the
// callback coming with the server down too.
void MeasureRoundEnds(RemoteDocumentStore& store, MainThreadQueue& queue, const std::string& account, int first,
                      Costs& costs) {
  for (int round = first; round < first + kMeasuredRounds; ++round) {
    // Built before the clock starts, so making a year of entries is not counted as the call's
    // time.
    WriteBatch batch = RoundEnd(account, round);
    bool done = false;
    auto start = Clock::now();
    store.Commit(std::move(batch), [&](StoreStatus) { done = true; });
    costs.callMicros.push_back(Micros(Clock::now() - start));
    double longest = 0;
    while (!done) {
      auto drainStart = Clock::now();
      std::size_t ran = queue.Drain();
      // Drains that ran nothing are left out. A round whose callback came inside Commit itself
      // records 0.
      if (ran > 0) longest = std::max(longest, Micros(Clock::now() - drainStart));
      // Outside the timed span, so the pause only spaces out the polling.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    costs.drainMicros.push_back(longest);
  }
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

void Print(const char* what, const Costs& costs) {
  std::printf("  %-34s call median %7.1f us, p99 %7.1f us, max %7.1f us\n", what, Percentile(costs.callMicros, 0.5),
              Percentile(costs.callMicros, 0.99), Percentile(costs.callMicros, 1.0));
  std::printf("  %-34s drain median %6.1f us, p99 %7.1f us, max %7.1f us\n", "", Percentile(costs.drainMicros, 0.5),
              Percentile(costs.drainMicros, 0.99), Percentile(costs.drainMicros, 1.0));
}

// Asks for a send again and again until the store reports nothing left, for up to two minutes. An
// ask that gets no answer leaves `left` empty, which does not equal 0 and so counts as unsent.
bool SendAll(RemoteDocumentStore& store, MainThreadQueue& queue) {
  return WaitFor(
      queue,
      [&] {
        std::optional<std::size_t> left;
        store.SendQueuedNow([&](std::size_t count) { left = count; });
        WaitFor(queue, [&] { return left.has_value(); }, std::chrono::seconds(60));
        return left == 0u;
      },
      std::chrono::seconds(120));
}

int Run() {
  TestDatabase database;
  ServerOptions options;
  options.conninfo = database.Conninfo();
  auto server = std::make_unique<ServerProcess>(options);
  if (!server->Running()) return 1;
  // Kept for the restart: the store's options hold this port, so the second server has to listen
  // on it as well.
  const unsigned short port = server->Port();
  HttpClient client(port);
  nlohmann::json grant = nlohmann::json::parse(client.Send("POST", "/v1/accounts").body, nullptr, false);
  const std::string account = grant.value("AccountID", "");
  const std::string authorization = "Bearer " + grant.value("Secret", "");
  // The queue and the cache file are declared before the store that uses them, so they outlive it.
  MainThreadQueue queue;
  CacheFile cache;
  RemoteStoreOptions storeOptions = TestRemoteOptions(port, authorization, cache, account);
  storeOptions.retryLongest = std::chrono::milliseconds(1000);
  auto store = RemoteDocumentStore::Open(queue, storeOptions);
  WriteBatch first;
  first.Set("EasyDailyLeaderboard", account, {{"DisplayName", "BENCH"}, {"BestStreak", 0}, {"ThemeID", 1}});
  bool started = false;
  store->Commit(std::move(first), [&](StoreStatus) { started = true; });
  WaitFor(queue, [&] { return started; });

  std::printf("Round write-back as the frame loop sees it (a year of dailies per difficulty, the account and "
              "the leaderboard row in one commit; a frame is 16.7 ms at 60 Hz):\n");
  Costs online, offline;
  MeasureRoundEnds(*store, queue, account, 0, online);
  // Empties the queue before the server goes down. Online rounds left in it would otherwise be
  // sent with the offline ones and distort the count of pending commits.
  if (!SendAll(*store, queue)) return 1;
  Print("server up:", online);
  server->Kill(SIGKILL);
  // The offline rounds start only after this wait for the killed process to end.
  server->WaitExit(std::chrono::seconds(5));
  MeasureRoundEnds(*store, queue, account, kMeasuredRounds, offline);
  Print("server down (kept on the device):", offline);

  std::printf("The queue after an hour offline (%d round ends, 3 writes each, one every 20 s of play):\n",
              kRoundsInAnHour);
  int queued = 0;
  // Queued without waiting in between, unlike the measured rounds. Only commits answered with Ok
  // are counted.
  for (int round = 0; round < kRoundsInAnHour; ++round) {
    store->Commit(RoundEnd(account, 2 * kMeasuredRounds + round), [&](StoreStatus status) {
      queued += status == StoreStatus::Ok;
    });
  }
  WaitFor(queue, [&] { return queued == kRoundsInAnHour; }, std::chrono::seconds(60));
  // Same database and same port, so the store finds its account and earlier records again.
  server = std::make_unique<ServerProcess>(ServerOptions{options.conninfo, options.adminKey, options.operatorKey, "",
                                                         {"--port", std::to_string(port)}, true});
  PgDirect direct(database.Conninfo());
  const std::string versionSql = "SELECT version FROM documents WHERE collection = 'DailyInfos'";
  // Read before sending, as the baseline for counting commits. The query names no account because
  // this run writes the dailies of one account only, and the online rounds have already stored
  // that record.
  const int versionBefore = std::stoi(direct.Scalar(versionSql));
  auto sendStart = Clock::now();
  bool sent = SendAll(*store, queue);
  double seconds = std::chrono::duration<double>(Clock::now() - sendStart).count();
  // 180 from the hour and 200 from the offline measurement make 380 commits, or 1,140 writes at
  // three each.
  std::size_t pending = queued + static_cast<std::size_t>(kMeasuredRounds);  // the offline measurement's too
  // Each server commit that sets the dailies record moves its version on, so the difference shows
  // how few commits the queued ones became.
  const int serverCommits = std::stoi(direct.Scalar(versionSql)) - versionBefore;
  std::printf("  %zu acknowledged commits (%zu writes) reached the server in %.2f s: %.0f commits/s, %.0f writes/s%s\n",
              pending, pending * 3, seconds, static_cast<double>(pending) / seconds,
              static_cast<double>(pending * 3) / seconds, sent ? "" : " (NOT ALL SENT)");
  std::printf("  (merged on the device into %d commits to the server, each setting the records whole)\n",
              serverCommits);
  return sent ? 0 : 1;
}

}  // namespace
}  // namespace zr::server_test

int main() { return zr::server_test::Run(); }
