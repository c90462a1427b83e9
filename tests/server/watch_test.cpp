// Watches across server processes on one database: a write through one
// process reaches a watcher on another, and a watcher whose server went away
// gets the current document as soon as it is connected again.
#include <signal.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/remote_document_store.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;

struct Seen {
  std::vector<std::pair<StoreStatus, ValueMap>> snapshots;
};

std::string NewPlayer(HttpClient& client, std::string* id) {
  Json grant = Json::parse(client.Send("POST", "/v1/accounts").body);
  *id = grant["AccountID"];
  return "Bearer " + grant["Secret"].get<std::string>();
}

TEST(Watch, AWriteThroughOneProcessReachesAWatcherOnAnother) {
  TestDatabase database;
  ServerProcess first(OptionsFor(database, ServerFields::GameAndTest));
  ServerProcess second(OptionsFor(database, ServerFields::GameAndTest));
  HttpClient toFirst(first.Port());
  HttpClient toSecond(second.Port());
  std::string alice, bob;
  std::string aliceAuth = NewPlayer(toFirst, &alice);
  std::string bobAuth = NewPlayer(toSecond, &bob);
  ASSERT_EQ(toFirst.Send("PUT", DocumentTarget("FriendsList", alice), R"({"Friends":[]})", aliceAuth).status, 200);
  ASSERT_EQ(toSecond.Send("PUT", DocumentTarget("AccountInfo", bob), R"({"DisplayName":"BOB"})", bobAuth).status, 200);

  MainThreadQueue queue;
  CacheFile cache;
  std::unique_ptr<RemoteDocumentStore> opened = OpenTestRemoteStore(queue, first.Port(), aliceAuth, cache, alice);
  RemoteDocumentStore& store = *opened;
  Seen seen;
  ListenerHandle handle = store.Listen("FriendsList", alice, [&](StoreStatus status, const DocumentSnapshot& snapshot) {
    seen.snapshots.emplace_back(status, snapshot.Data);
  });
  ASSERT_TRUE(WaitFor(queue, [&] { return seen.snapshots.size() == 1; }));
  EXPECT_EQ(seen.snapshots[0].second, (ValueMap{{"Friends", ValueArray{}}}));

  ASSERT_EQ(toSecond.Send("POST", "/v1/friends/" + alice + "/append", "", bobAuth).status, 200);
  ASSERT_TRUE(WaitFor(queue, [&] { return seen.snapshots.size() == 2; })) << "the change crossed processes";
  ValueArray expected{ValueMap{{"AccountID", bob}, {"DisplayName", "BOB"}}};
  EXPECT_EQ(seen.snapshots[1].second, (ValueMap{{"Friends", expected}}));
  // Past the second read that follows a new watch, only the notice can bring it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(
      toSecond.Send("PUT", DocumentTarget("FriendsList", alice), R"({"Friends":[],"n":2})", "Admin test-admin-key")
          .status,
      200);
  ASSERT_TRUE(WaitFor(queue, [&] { return seen.snapshots.size() == 3; })) << "the notice crossed processes";

  // A watch holds a row that makes writes of its document announce themselves;
  // the row goes with the last watcher.
  PgDirect direct(database.Conninfo());
  EXPECT_EQ(direct.Scalar("SELECT count(*) FROM watches"), "1");
  handle.Stop();
  std::string rows;
  for (int attempt = 0; attempt < 100 && rows != "0"; ++attempt) {
    rows = direct.Scalar("SELECT count(*) FROM watches");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(rows, "0");
}

TEST(Watch, AWatcherGetsTheCurrentDocumentWhenItReconnects) {
  TestDatabase database;
  auto first = std::make_unique<ServerProcess>(OptionsFor(database, ServerFields::GameAndTest));
  ServerProcess second(OptionsFor(database, ServerFields::GameAndTest));
  unsigned short port = first->Port();
  HttpClient toSecond(second.Port());
  std::string alice;
  std::string aliceAuth = NewPlayer(toSecond, &alice);
  ASSERT_EQ(toSecond.Send("PUT", DocumentTarget("DailyInfos", alice), R"({"n":1})", aliceAuth).status, 200);

  MainThreadQueue queue;
  CacheFile cache;
  std::unique_ptr<RemoteDocumentStore> opened = OpenTestRemoteStore(queue, port, aliceAuth, cache, alice);
  RemoteDocumentStore& store = *opened;
  Seen seen;
  // While the server is away the listener may hear that the document cannot be read.
  ListenerHandle handle = store.Listen("DailyInfos", alice, [&](StoreStatus status, const DocumentSnapshot& snapshot) {
    if (status != StoreStatus::Failed) seen.snapshots.emplace_back(status, snapshot.Data);
  });
  ASSERT_TRUE(WaitFor(queue, [&] { return seen.snapshots.size() == 1; }));

  first->Kill(SIGKILL);
  ASSERT_TRUE(first->WaitExit(std::chrono::seconds(5)));
  ASSERT_EQ(toSecond.Send("PUT", DocumentTarget("DailyInfos", alice), R"({"n":2})", aliceAuth).status, 200);
  ASSERT_EQ(toSecond.Send("PUT", DocumentTarget("DailyInfos", alice), R"({"n":3})", aliceAuth).status, 200);
  // A new process on the same port, as a restarted server would be.
  first = std::make_unique<ServerProcess>(
      OptionsFor(database, ServerFields::GameAndTest, {"--port", std::to_string(port)}));
  ASSERT_TRUE(WaitFor(queue, [&] { return seen.snapshots.size() >= 2; }));
  EXPECT_EQ(seen.snapshots.back().second, (ValueMap{{"n", 3}})) << "the latest version, not the missed ones";
  EXPECT_EQ(seen.snapshots.size(), 2u);
}

}  // namespace
}  // namespace zr::server_test
