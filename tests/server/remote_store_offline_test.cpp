// The remote store away from its server: writes are kept and acknowledged
// on the device, reads answer from its copy and say so, and once the server
// is back the kept writes reach it, merged by the game's rules where another
// device wrote in between.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "leaderboards/leaderboard_conflict_rules.h"
#include "platform/store/value_json.h"
#include "records/record_conflict_rules.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

using testing::ElementsAre;

// A server that can be stopped and started again on the same port, and one
// player's credentials on it.
class RemoteScenario : public testing::Test {
 protected:
  // The account is made by a plain HTTP request, so the tests can open stores that are signed in
  // from the start. The account ID doubles as the ID of the documents they write.
  RemoteScenario() {
    _server = std::make_unique<ServerProcess>(Options({}));
    port = _server->Port();
    HttpClient client(port);
    nlohmann::json grant = nlohmann::json::parse(client.Send("POST", "/v1/accounts").body, nullptr, false);
    account = grant.value("AccountID", "");
    authorization = "Bearer " + grant.value("Secret", "");
  }

  ServerOptions Options(std::vector<std::string> extra) const {
    return OptionsFor(database, ServerFields::GameAndTest, std::move(extra));
  }
  void StopServer() {
    _server->Kill(SIGKILL);
    // Waiting for the exit matters for StartServer, which needs the port to be free again.
    ASSERT_TRUE(_server->WaitExit(std::chrono::seconds(5)));
  }
  // The new process is created before the assignment destroys the old object, so StopServer has to
  // come first or both would want the same port.
  void StartServer() { _server = std::make_unique<ServerProcess>(Options({"--port", std::to_string(port)})); }

  // Conflict rules belong to the opened store and are set before any test sends its queue.
  // FriendsList gets none, which the last test depends on.
  std::unique_ptr<RemoteDocumentStore> Open(const CacheFile& cache) {
    auto store = OpenTestRemoteStore(queue, port, authorization, cache, account);
    store->SetConflictRule("DailyInfos", DailiesConflictRule());
    store->SetConflictRule("EasyDailyLeaderboard", DailyRowConflictRule());
    return store;
  }
  // Waits until the store has no write left for the server.
  bool Drained(RemoteDocumentStore& store) {
    // Each round asks for one send and waits for the number of writes left. An unanswered round
    // leaves `left` empty, which does not equal 0, so the outer wait tries again.
    return WaitFor(queue, [&] {
      std::optional<std::size_t> left;
      store.SendQueuedNow([&](std::size_t count) { left = count; });
      WaitFor(queue, [&] { return left.has_value(); });
      return left == 0u;
    });
  }
  // Takes no document ID, so a test must keep one document per collection. The text is in
  // Postgres's own form, with shorter keys first, and the expected strings follow that order
  // instead of the order of writing.
  std::string StoredJson(const std::string& collection) {
    PgDirect direct(database.Conninfo());
    return direct.Scalar("SELECT data::text FROM documents WHERE collection = '" + collection + "'");
  }

  TestDatabase database;
  MainThreadQueue queue;
  unsigned short port = 0;
  std::string account;
  std::string authorization;

 private:
  std::unique_ptr<ServerProcess> _server;
};

// An empty status means the read was not answered in time.
struct Read {
  std::optional<StoreStatus> status;
  DocumentSnapshot snapshot;
};

Read GetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection, const std::string& id) {
  Read read;
  store.Get(collection, id, [&](StoreStatus status, const DocumentSnapshot& snapshot) {
    read.status = status;
    read.snapshot = snapshot;
  });
  WaitFor(queue, [&] { return read.status.has_value(); });
  return read;
}

// Ok means the store accepted the batch, which it also does with the server down. To know that the
// server has it, a test must call Drained afterwards.
std::optional<StoreStatus> CommitNow(DocumentStore& store, MainThreadQueue& queue, WriteBatch batch) {
  std::optional<StoreStatus> result;
  store.Commit(std::move(batch), [&](StoreStatus status) { result = status; });
  WaitFor(queue, [&] { return result.has_value(); });
  return result;
}

std::optional<StoreStatus> SetNow(DocumentStore& store, MainThreadQueue& queue, const std::string& collection,
                                  const std::string& id, ValueMap document) {
  // Set returns a reference to the temporary batch so that calls can be chained; the move hands
  // its contents on before the temporary ends.
  return CommitNow(store, queue, std::move(WriteBatch().Set(collection, id, std::move(document))));
}

UtcTime Day(int n) { return UtcTime{} + std::chrono::hours(24 * n); }

// Builds a record with one finished entry per day: EasyDays({1, 3}, 2) has WORD1 and WORD3, a
// current streak of 2 and a best streak of 2. The current streak is just the number of days given,
// even with a gap between them.
DailiesInfo EasyDays(std::vector<int> days, std::int32_t best) {
  DailiesInfo info;
  for (int day : days) info.EasyDailyGroup.DailyEntries.push_back({"WORD" + std::to_string(day), 3, true, Day(day)});
  info.EasyDailyGroup.CurrentStreak = static_cast<std::int32_t>(days.size());
  info.EasyDailyGroup.BestStreak = best;
  return info;
}

// Keeps the stored order, so the ElementsAre checks also test that merged entries are in day
// order.
std::vector<std::string> EasyWords(const DailiesInfo& info) {
  std::vector<std::string> words;
  for (const DailyEntry& entry : info.EasyDailyGroup.DailyEntries) words.push_back(entry.Word);
  return words;
}

DailiesInfo StoredDailies(const std::string& json) {
  std::optional<ValueMap> map = DecodeDocumentJson(json);
  EXPECT_TRUE(map.has_value()) << json;
  // Text that does not decode has already failed the check above; the empty map lets the test
  // finish instead of reading an empty optional.
  return RecordFromMap<DailiesInfo>(map.value_or(ValueMap{}));
}

TEST_F(RemoteScenario, OfflineWritesAreKeptReadFromTheCopyAndReachTheServerWhenItReturns) {
  CacheFile cache;
  auto store = Open(cache);
  std::vector<std::size_t> pending;
  // The handle is kept until the end of the test so that the counts after the restart are still
  // heard.
  ListenerHandle counting = store->ListenPendingWrites([&](std::size_t count) { pending.push_back(count); });
  ASSERT_EQ(SetNow(*store, queue, "DailyInfos", account, {{"n", 1}}), StoreStatus::Ok);
  ASSERT_EQ(SetNow(*store, queue, "EasyDailyLeaderboard", account, {{"BestStreak", 1}}), StoreStatus::Ok);
  // Both writes must have reached the server before the next reads, which expect answers that do
  // not come from the cache.
  ASSERT_TRUE(Drained(*store));
  Read online = GetNow(*store, queue, "DailyInfos", account);
  EXPECT_EQ(online.status, StoreStatus::Ok);
  EXPECT_FALSE(online.snapshot.FromCache);
  std::optional<QuerySnapshot> top;
  // Besides checking the online answer, this leaves the store a copy of the result for the same
  // query after the server stops.
  store->RunQuery(Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 20),
                  [&](StoreStatus status, const QuerySnapshot& result) {
                    if (status == StoreStatus::Ok) top = result;
                  });
  ASSERT_TRUE(WaitFor(queue, [&] { return top.has_value(); }));
  EXPECT_FALSE(top->FromCache);

  StopServer();
  EXPECT_EQ(SetNow(*store, queue, "DailyInfos", account, {{"n", 2}}), StoreStatus::Ok) << "kept on the device";
  Read offline = GetNow(*store, queue, "DailyInfos", account);
  EXPECT_EQ(offline.status, StoreStatus::Ok);
  EXPECT_TRUE(offline.snapshot.FromCache);
  // The answer is the write still waiting on the device, not the n = 1 that the server last had.
  EXPECT_EQ(offline.snapshot.Data, (ValueMap{{"n", 2}}));
  // With no copy and no server the store cannot know whether the document exists, so it must fail
  // rather than report it missing.
  EXPECT_EQ(GetNow(*store, queue, "ChallengeInfos", account).status, StoreStatus::Failed) << "never seen here";

  std::optional<QuerySnapshot> cachedTop;
  std::optional<StoreStatus> unseenQuery;
  store->RunQuery(Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 20),
                  [&](StoreStatus status, const QuerySnapshot& result) {
                    if (status == StoreStatus::Ok) cachedTop = result;
                  });
  // This query was not run while online, so there is no earlier result to answer from, unlike the
  // one above.
  store->RunQuery(Query::TopDescending("HardDailyLeaderboard", "BestStreak", 20),
                  [&](StoreStatus status, const QuerySnapshot&) { unseenQuery = status; });
  ASSERT_TRUE(WaitFor(queue, [&] { return cachedTop.has_value() && unseenQuery.has_value(); }));
  EXPECT_TRUE(cachedTop->FromCache);
  EXPECT_EQ(cachedTop->Count(), 1u);
  EXPECT_EQ(unseenQuery, StoreStatus::Failed);

  // A transaction has to see the server's current documents, so unlike a plain write it is not
  // kept for later. The outcome must be Failed, not the abort its plan would give.
  std::optional<TransactionOutcome> befriend;
  auto started = std::chrono::steady_clock::now();
  store->RunTransaction(
      "FriendsList", "OTHER1", [](const std::vector<DocumentSnapshot>&) { return TransactionPlan::Abort(); },
      [&](TransactionOutcome outcome) { befriend = outcome; });
  ASSERT_TRUE(WaitFor(queue, [&] { return befriend.has_value(); }));
  EXPECT_EQ(befriend, TransactionOutcome::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "at once, not after a timeout";
  // One write is waiting, the offline DailyInfos one. The failed transaction must not have added
  // another.
  ASSERT_TRUE(WaitFor(queue, [&] { return !pending.empty() && pending.back() == 1u; }));

  StartServer();
  ASSERT_TRUE(Drained(*store));
  EXPECT_EQ(StoredJson("DailyInfos"), R"({"n": 2})");
  ASSERT_TRUE(WaitFor(queue, [&] { return pending.back() == 0u; }));
}

// The writer is killed with SIGKILL after the store acknowledged a round's
// record while the server was down; the next start of the game on the same
// device sends it.
TEST_F(RemoteScenario, ARoundPlayedOfflineSurvivesAKilledWriterAndReachesTheServer) {
  CacheFile cache;
  // Stopped before the fork, so the child's write can get no further than the device file.
  StopServer();
  int acknowledged[2];
  ASSERT_EQ(pipe(acknowledged), 0);
  pid_t writer = fork();
  if (writer == 0) {
    close(acknowledged[0]);
    // The child opens its own store on the same cache file and leaves the fixture's queue alone.
    MainThreadQueue childQueue;
    auto store = RemoteDocumentStore::Open(childQueue, TestRemoteOptions(port, authorization, cache, account));
    std::optional<StoreStatus> done;
    store->Commit(std::move(WriteBatch().SetRecord("DailyInfos", account, RecordDocument(EasyDays({4}, 1)))),
                  [&](StoreStatus status) { done = status; });
    WaitFor(childQueue, [&] { return done.has_value(); });
    char ok = done == StoreStatus::Ok ? 'y' : 'n';
    (void)!write(acknowledged[1], &ok, 1);
    // Keeps the process alive with its store open, so that SIGKILL ends it without any orderly
    // closing.
    pause();
    _exit(0);
  }
  // With the parent's copy closed, a child that dies early ends the pipe: the read below returns 0
  // and fails the test instead of blocking.
  close(acknowledged[1]);
  char ok = 0;
  // Blocks until the child reports its commit, so the kill cannot come before the acknowledgement.
  ASSERT_EQ(read(acknowledged[0], &ok, 1), 1);
  close(acknowledged[0]);
  kill(writer, SIGKILL);
  // The writer must be gone before the same cache file is opened again.
  waitpid(writer, nullptr, 0);
  ASSERT_EQ(ok, 'y');

  StartServer();
  // Nothing is written here, so an entry in the database can only have come from the queue the
  // killed process left.
  auto store = Open(cache);
  ASSERT_TRUE(Drained(*store));
  EXPECT_THAT(EasyWords(StoredDailies(StoredJson("DailyInfos"))), ElementsAre("WORD4"));
}

TEST_F(RemoteScenario, TwoDevicesPlayingDifferentDailiesOfflineBothEndWithBothEntries) {
  CacheFile phoneCache, tabletCache;
  auto phone = Open(phoneCache);
  auto tablet = Open(tabletCache);
  ASSERT_EQ(CommitNow(*phone, queue,
                      std::move(WriteBatch().SetRecord("DailyInfos", account, RecordDocument(EasyDays({1}, 1))))),
            StoreStatus::Ok);
  ASSERT_TRUE(Drained(*phone));
  // The tablet reads day 1 first, so both devices go offline from the same version of the record.
  ASSERT_EQ(GetNow(*tablet, queue, "DailyInfos", account).status, StoreStatus::Ok);

  StopServer();
  // Each device writes its whole record, not just the new day, so sending the second one as it is
  // would wipe out the first one's entry.
  auto play = [&](RemoteDocumentStore& device, std::vector<int> days) {
    return CommitNow(device, queue,
                     std::move(WriteBatch().SetRecord("DailyInfos", account, RecordDocument(EasyDays(days, 2)))));
  };
  ASSERT_EQ(play(*phone, {1, 2}), StoreStatus::Ok);
  ASSERT_EQ(play(*tablet, {1, 3}), StoreStatus::Ok);

  StartServer();
  // The phone goes first, so the tablet's write then meets a record that has changed since the
  // tablet read it, and the rule has to merge the two.
  ASSERT_TRUE(Drained(*phone));
  ASSERT_TRUE(Drained(*tablet));
  DailiesInfo stored = StoredDailies(StoredJson("DailyInfos"));
  EXPECT_THAT(EasyWords(stored), ElementsAre("WORD1", "WORD2", "WORD3"));
  // Each device sent a streak of 2. The merged record holds days 1, 2 and 3, so the streak has to
  // be worked out again as 3.
  EXPECT_EQ(stored.EasyDailyGroup.CurrentStreak, 3);
  // The phone finished sending before the tablet's merge, so this read must fetch the newer record
  // and not repeat the phone's own {1, 2}.
  Read phoneSees = GetNow(*phone, queue, "DailyInfos", account);
  EXPECT_THAT(EasyWords(phoneSees.snapshot.ToRecord<DailiesInfo>()), ElementsAre("WORD1", "WORD2", "WORD3"));
}

TEST_F(RemoteScenario, AStaleDeviceCannotRollBackANewerRecord) {
  CacheFile freshCache, staleCache;
  auto fresh = Open(freshCache);
  auto stale = Open(staleCache);
  // The record and its leaderboard row go in one batch, and each collection has its own conflict
  // rule.
  WriteBatch start;
  start.SetRecord("DailyInfos", account, RecordDocument(EasyDays({1}, 1)))
      .Set("EasyDailyLeaderboard", account, {{"DisplayName", "ANA"}, {"BestStreak", 1}, {"ThemeID", 1}});
  ASSERT_EQ(CommitNow(*fresh, queue, std::move(start)), StoreStatus::Ok);
  ASSERT_TRUE(Drained(*fresh));
  // These reads give the stale device its copies, taken before the newer batch is written.
  ASSERT_EQ(GetNow(*stale, queue, "DailyInfos", account).status, StoreStatus::Ok);
  ASSERT_EQ(GetNow(*stale, queue, "EasyDailyLeaderboard", account).status, StoreStatus::Ok);

  WriteBatch newer;
  newer.SetRecord("DailyInfos", account, RecordDocument(EasyDays({1, 2, 3}, 3)))
      .Update("EasyDailyLeaderboard", account, {{"BestStreak", 3}});
  ASSERT_EQ(CommitNow(*fresh, queue, std::move(newer)), StoreStatus::Ok);
  ASSERT_TRUE(Drained(*fresh));

  // The stale device writes from its older copy: its record knows day 1 only.
  WriteBatch older;
  // The row mixes an outdated value with a new one: BestStreak 1 is behind the server's 3, while
  // ThemeID 4 is a change made on this device.
  older.SetRecord("DailyInfos", account, RecordDocument(EasyDays({1}, 1)))
      .Set("EasyDailyLeaderboard", account, {{"DisplayName", "ANA"}, {"BestStreak", 1}, {"ThemeID", 4}});
  ASSERT_EQ(CommitNow(*stale, queue, std::move(older)), StoreStatus::Ok);
  ASSERT_TRUE(Drained(*stale));

  DailiesInfo stored = StoredDailies(StoredJson("DailyInfos"));
  EXPECT_THAT(EasyWords(stored), ElementsAre("WORD1", "WORD2", "WORD3"));
  // The stale record said 1; the higher value must stay.
  EXPECT_EQ(stored.EasyDailyGroup.BestStreak, 3);
  // The rule works field by field: BestStreak keeps the 3 already stored, and ThemeID takes the 4
  // from the later write.
  EXPECT_EQ(StoredJson("EasyDailyLeaderboard"), R"({"ThemeID": 4, "BestStreak": 3, "DisplayName": "ANA"})");
}

// A collection without a rule: the device's queued write is its latest
// change and is sent as made, field by field for an update.
TEST_F(RemoteScenario, WithoutARuleAStaleDevicesUpdateWinsForTheFieldsItNames) {
  CacheFile freshCache, staleCache;
  auto fresh = Open(freshCache);
  auto stale = Open(staleCache);
  ASSERT_EQ(SetNow(*fresh, queue, "FriendsList", account, {{"Friends", ValueArray{}}, {"Note", "a"}}), StoreStatus::Ok);
  ASSERT_TRUE(Drained(*fresh));
  // The stale device's copy has Note "a" and no Seen field.
  ASSERT_EQ(GetNow(*stale, queue, "FriendsList", account).status, StoreStatus::Ok);
  // A Set replaces the whole document, so the server now has Note "b" and a field the stale device
  // does not know.
  ASSERT_EQ(SetNow(*fresh, queue, "FriendsList", account, {{"Friends", ValueArray{}}, {"Note", "b"}, {"Seen", 1}}),
            StoreStatus::Ok);
  ASSERT_TRUE(Drained(*fresh));
  // The update names Note alone, so that is the one field it may change on the server.
  ASSERT_EQ(CommitNow(*stale, queue, std::move(WriteBatch().Update("FriendsList", account, {{"Note", "c"}}))),
            StoreStatus::Ok);
  ASSERT_TRUE(Drained(*stale));
  // Note is "c" from the last update, and Seen is still 1. Had the stale device sent its whole
  // copy, Seen would be gone.
  EXPECT_EQ(StoredJson("FriendsList"), R"({"Note": "c", "Seen": 1, "Friends": []})");
}

}  // namespace
}  // namespace zr::server_test
