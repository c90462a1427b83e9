// Many writers on one document through two server processes: version
// preconditions lose no update (a transaction commits only on the version it
// read), and the friends-list append takes every caller exactly once. Two
// rows moving between the same two values in opposite directions never
// deadlock on the kept rank counts.
#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/remote/remote_document_store.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;

// Appends {"AccountID": id} to the list it reads.
TransactionFunction Append(DocumentRef list, std::string id) {
  return [list, id](const std::vector<DocumentSnapshot>& read) {
    ValueArray friends;
    if (const Value* stored = read[0].FieldValue("Friends"); stored != nullptr && stored->If<ValueArray>()) {
      friends = *stored->If<ValueArray>();
    }
    friends.push_back(ValueMap{{"AccountID", id}});
    return TransactionPlan::Update(list, {{"Friends", friends}});
  };
}

TEST(Concurrency, VersionPreconditionsLoseNoUpdate) {
  TestDatabase database;
  ServerProcess first(OptionsFor(database, ServerFields::Game));
  ServerProcess second(OptionsFor(database, ServerFields::Game));
  DocumentRef list{"FriendsList", "OWNER"};
  HttpClient setup(first.Port());
  ASSERT_EQ(
      setup.Send("PUT", DocumentTarget(list.collection, list.id), R"({"Friends":[]})", "Admin test-admin-key").status,
      200);

  constexpr int kClients = 6;
  constexpr int kEach = 8;
  std::atomic<int> committed{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      MainThreadQueue queue;
      CacheFile cache;
      std::unique_ptr<RemoteDocumentStore> opened =
          OpenTestRemoteStore(queue, c % 2 == 0 ? first.Port() : second.Port(), "Admin test-admin-key", cache);
      RemoteDocumentStore& store = *opened;
      int done = 0;
      for (int i = 0; i < kEach; ++i) {
        store.RunTransaction({list}, Append(list, "C" + std::to_string(c) + "N" + std::to_string(i)),
                             [&](TransactionOutcome outcome) {
                               ++done;
                               if (outcome == TransactionOutcome::Committed)
                                 ++committed;
                               else
                                 ++failed;
                             });
      }
      WaitFor(
          queue, [&] { return done == kEach; }, std::chrono::seconds(60));
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(committed + failed, kClients * kEach);
  EXPECT_GT(committed, 0);

  Json stored =
      Json::parse(setup.Send("GET", DocumentTarget(list.collection, list.id), "", "Admin test-admin-key").body);
  std::set<std::string> ids;
  for (const Json& entry : stored["document"]["Friends"]) ids.insert(entry["AccountID"].get<std::string>());
  EXPECT_EQ(stored["document"]["Friends"].size(), static_cast<std::size_t>(committed.load()))
      << "every committed append is there, and nothing else";
  EXPECT_EQ(ids.size(), stored["document"]["Friends"].size()) << "no append landed twice";
  EXPECT_EQ(stored["version"], committed + 1);
}

TEST(Concurrency, EveryPlayerAppendedOnceToOneList) {
  TestDatabase database;
  ServerProcess first(OptionsFor(database, ServerFields::Game));
  ServerProcess second(OptionsFor(database, ServerFields::Game));
  HttpClient setup(first.Port());
  Json owner = Json::parse(setup.Send("POST", "/v1/accounts").body);
  std::string ownerId = owner["AccountID"];
  ASSERT_EQ(setup
                .Send("PUT", DocumentTarget("FriendsList", ownerId), R"({"Friends":[]})",
                      "Bearer " + owner["Secret"].get<std::string>())
                .status,
            200);

  constexpr int kPlayers = 16;
  std::vector<std::pair<std::string, std::string>> players;  // id, authorization
  for (int p = 0; p < kPlayers; ++p) {
    Json grant = Json::parse(setup.Send("POST", "/v1/accounts").body);
    std::string auth = "Bearer " + grant["Secret"].get<std::string>();
    ASSERT_EQ(
        setup.Send("PUT", DocumentTarget("AccountInfo", grant["AccountID"]), R"({"DisplayName":"P"})", auth).status,
        200);
    players.emplace_back(grant["AccountID"], auth);
  }
  std::atomic<int> appended{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < kPlayers; ++p) {
    threads.emplace_back([&, p] {
      HttpClient client(p % 2 == 0 ? first.Port() : second.Port());
      for (int twice = 0; twice < 2; ++twice) {
        HttpReply reply = client.Send("POST", "/v1/friends/" + ownerId + "/append", "", players[p].second);
        if (reply.status == 200 && reply.body.find("\"appended\"") != std::string::npos) ++appended;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(appended, kPlayers) << "each player once, the second try finds itself there";
  Json list = Json::parse(
      setup.Send("GET", DocumentTarget("FriendsList", ownerId), "", "Bearer " + owner["Secret"].get<std::string>())
          .body);
  std::set<std::string> ids;
  for (const Json& entry : list["document"]["Friends"]) ids.insert(entry["AccountID"].get<std::string>());
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kPlayers));
  EXPECT_EQ(list["document"]["Friends"].size(), static_cast<std::size_t>(kPlayers));
}

// A statement sent on a connection of its own, answered later.
class PendingStatement {
 public:
  PendingStatement(const std::string& conninfo, const std::string& sql) : _conn(PQconnectdb(conninfo.c_str())) {
    EXPECT_EQ(PQsendQuery(_conn, sql.c_str()), 1) << PQerrorMessage(_conn);
  }
  ~PendingStatement() { PQfinish(_conn); }
  PendingStatement(const PendingStatement&) = delete;
  PendingStatement& operator=(const PendingStatement&) = delete;

  int BackendPid() const { return PQbackendPID(_conn); }
  // The SQLSTATE of its failure, or "" when it succeeded.
  std::string Outcome() {
    std::string state;
    while (PGresult* result = PQgetResult(_conn)) {
      if (PQresultStatus(result) == PGRES_FATAL_ERROR) state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      PQclear(result);
    }
    return state;
  }

 private:
  pg_conn* _conn;
};

bool WaitsForALock(PgDirect& direct, int pid) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (direct.Scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = " + std::to_string(pid)) == "Lock") {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string MoveStreak(const std::string& id, int value) {
  return "UPDATE documents SET data = jsonb_set(data, '{BestStreak}', '" + std::to_string(value) +
         "') WHERE collection = 'EasyDailyLeaderboard' AND id = convert_to('" + id + "', 'UTF8')";
}

// Row A moves 5 -> 7 while row B (same tie bucket "AA") moves 7 -> 5. A third
// transaction holds the tie count of one of the values so that A stops
// halfway through its count moves, then B starts: taken in one order, B only
// queues behind A. Taken old value first, holding 5's makes each end up with
// what the other needs; taken new value first, holding 7's does.
TEST(Concurrency, OppositeRankMovesNeverDeadlock) {
  for (int held : {5, 7}) {
    SCOPED_TRACE("the tie count of " + std::to_string(held) + " held");
    TestDatabase database;
    ServerProcess server(OptionsFor(database, ServerFields::Game));
    HttpClient setup(server.Port());
    for (const auto& [id, streak] : {std::pair{"AA001", 5}, std::pair{"AA002", 7}}) {
      ASSERT_EQ(setup
                    .Send("PUT", DocumentTarget("EasyDailyLeaderboard", id),
                          "{\"BestStreak\":" + std::to_string(streak) + "}", "Admin test-admin-key")
                    .status,
                200);
    }
    PgDirect direct(database.Conninfo());
    PgDirect holder(database.Conninfo());
    ASSERT_TRUE(holder.Execute("BEGIN"));
    ASSERT_EQ(holder.Column("SELECT n FROM tie_counts WHERE collection = 'EasyDailyLeaderboard' AND field = "
                            "'BestStreak' AND value = " +
                            std::to_string(held) + " AND bucket = convert_to('AA', 'UTF8') FOR UPDATE"),
              std::vector<std::string>{"1"});
    PendingStatement up(database.Conninfo(), MoveStreak("AA001", 7));
    ASSERT_TRUE(WaitsForALock(direct, up.BackendPid()));
    PendingStatement down(database.Conninfo(), MoveStreak("AA002", 5));
    ASSERT_TRUE(WaitsForALock(direct, down.BackendPid()));
    ASSERT_TRUE(holder.Execute("COMMIT"));

    EXPECT_EQ(up.Outcome(), "");
    EXPECT_EQ(down.Outcome(), "") << "40P01 is a deadlock";
    EXPECT_EQ(direct.Column("SELECT value || ':' || n FROM value_counts WHERE collection = 'EasyDailyLeaderboard' "
                            "AND field = 'BestStreak' ORDER BY value"),
              (std::vector<std::string>{"5:1", "7:1"}));
  }
}

// A commit's writes of different documents go in one statement. Here that
// statement is the one PostgreSQL picks to break a deadlock (it waits on a
// document a holder locked, while the holder waits on the commit's
// precondition): the commit is run again once the holder is done, instead of
// failing.
TEST(Concurrency, ADeadlockOnACommitsWritesIsRunAgain) {
  TestDatabase database;
  // PostgreSQL looks for a deadlock once, when a wait passes deadlock_timeout,
  // and the one that finds it gives way. The server's sessions look after 3 s
  // (long enough for the holder's wait to have begun, on a slow machine too),
  // the holder's after a minute: the commit is always the one to give way.
  ASSERT_TRUE(
      PgDirect(database.Conninfo()).Execute("ALTER DATABASE \"" + database.Name() + "\" SET deadlock_timeout = '3s'"));
  ServerProcess server(OptionsFor(database, ServerFields::Game));
  HttpClient setup(server.Port());
  for (const char* collection : {"DailyInfos", "EasyDailyLeaderboard", "ChallengeInfos"}) {
    ASSERT_EQ(
        setup.Send("PUT", DocumentTarget(collection, "ACC01"), R"({"BestStreak":1})", "Admin test-admin-key").status,
        200);
  }
  auto lockSql = [](const char* collection) {
    return std::string("SELECT 1 FROM documents WHERE collection = '") + collection +
           "' AND id = convert_to('ACC01', 'UTF8') FOR UPDATE";
  };
  pg_conn* holder = PQconnectdb(database.Conninfo().c_str());
  PQclear(PQexec(holder, "SET deadlock_timeout = '60s'"));
  PQclear(PQexec(holder, "BEGIN"));
  PQclear(PQexec(holder, lockSql("DailyInfos").c_str()));
  HttpReply reply;
  std::thread commit([&] {
    HttpClient client(server.Port());
    reply =
        client.Send("POST", "/v1/commit",
                    R"({"writes":[{"kind":"set","collection":"DailyInfos","id":"ACC01","fields":{"Streak":9}},)"
                    R"({"kind":"update","collection":"EasyDailyLeaderboard","id":"ACC01","fields":{"BestStreak":9}}],)"
                    R"("preconditions":[{"collection":"ChallengeInfos","id":"ACC01","version":1}]})",
                    "Admin test-admin-key");
  });
  PgDirect direct(database.Conninfo());
  std::string waiting = "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid <> " +
                        std::to_string(PQbackendPID(holder));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (direct.Scalar(waiting) == "0" && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(direct.Scalar(waiting), "0") << "the commit's writes wait for the holder";
  // The holder now waits for the precondition the commit holds: a deadlock,
  // which the commit's writes, waiting longer, are the ones to find.
  ASSERT_EQ(PQsendQuery(holder, lockSql("ChallengeInfos").c_str()), 1);
  std::string holderState;
  while (PGresult* result = PQgetResult(holder)) {
    if (PQresultStatus(result) == PGRES_FATAL_ERROR) holderState = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    PQclear(result);
  }
  PQclear(PQexec(holder, "COMMIT"));
  PQfinish(holder);
  commit.join();
  EXPECT_EQ(holderState, "") << "the holder got its lock once the commit's attempt was broken off";
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(direct.Scalar("SELECT data::text FROM documents WHERE collection = 'DailyInfos'"), R"({"Streak": 9})");
  EXPECT_EQ(direct.Scalar("SELECT data->>'BestStreak' FROM documents WHERE collection = 'EasyDailyLeaderboard'"), "9");
}

}  // namespace
}  // namespace zr::server_test
