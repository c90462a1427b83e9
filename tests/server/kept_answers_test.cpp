// What the server keeps to spare the database, seen from outside: a top
// query's answer is reused until a write through the same process ends it
// (and only within its lifetime for writes made elsewhere), it is never given
// to a caller the database path would refuse, and a device secret removed
// from the database stops working once its kept proof runs out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/main_thread_queue.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
constexpr const char* kAdmin = "Admin test-admin-key";
constexpr const char* kTopTwo = R"({"kind":"top","collection":"EasyDailyLeaderboard","field":"BestStreak","limit":2})";

std::string PutRow(HttpClient& client, const std::string& id, int best) {
  HttpReply reply = client.Send("PUT", DocumentTarget("EasyDailyLeaderboard", id),
                                Json{{"DisplayName", id}, {"BestStreak", best}, {"ThemeID", 1}}.dump(), kAdmin);
  return std::to_string(reply.status) + " " + reply.body;
}

// "ID:best ID:best" of a top-two answer, or the status and body when it failed.
std::string TopTwo(HttpClient& client, const std::string& authorization) {
  HttpReply reply = client.Send("POST", "/v1/query", kTopTwo, authorization);
  if (reply.status != 200) return std::to_string(reply.status) + " " + reply.body;
  Json answer = Json::parse(reply.body);
  std::string rows;
  for (const Json& row : answer["documents"]) {
    rows += (rows.empty() ? "" : " ") + row["id"].get<std::string>() + ":" +
            std::to_string(row["document"]["BestStreak"].get<int>());
  }
  return rows;
}

std::string NewPlayerBearer(HttpClient& client) {
  HttpReply created = client.Send("POST", "/v1/accounts");
  EXPECT_EQ(created.status, 201) << created.body;
  return "Bearer " + Json::parse(created.body)["Secret"].get<std::string>();
}

TEST(KeptAnswers, ATopQueryIsReusedUntilAWriteThroughTheSameServerEndsIt) {
  TestDatabase database;
  ServerProcess server(OptionsFor(database, ServerFields::Game, {"--top-cache-ms", "600000"}));
  HttpClient client(server.Port());
  ASSERT_EQ(PutRow(client, "AAAAA", 5), "200 {\"status\":\"ok\",\"versions\":[1]}");
  ASSERT_EQ(PutRow(client, "BBBBB", 3).substr(0, 3), "200");
  std::string player = NewPlayerBearer(client);
  ASSERT_EQ(TopTwo(client, player), "AAAAA:5 BBBBB:3");

  // Changed behind the server's back: the kept answer still stands.
  PgDirect direct(database.Conninfo());
  ASSERT_TRUE(
      direct.Execute("UPDATE documents SET data = jsonb_set(data, '{BestStreak}', '9') "
                     "WHERE collection = 'EasyDailyLeaderboard' AND id = 'BBBBB'::bytea"));
  EXPECT_EQ(TopTwo(client, player), "AAAAA:5 BBBBB:3");
  EXPECT_EQ(TopTwo(client, kAdmin), "AAAAA:5 BBBBB:3");

  // Any write to the collection through this server ends it.
  ASSERT_EQ(PutRow(client, "CCCCC", 1).substr(0, 3), "200");
  EXPECT_EQ(TopTwo(client, player), "BBBBB:9 AAAAA:5");
}

TEST(KeptAnswers, AKeptAnswerIsNeverGivenToACallerTheDatabasePathRefuses) {
  TestDatabase database;
  ServerProcess server(OptionsFor(database, ServerFields::Game, {"--top-cache-ms", "600000"}));
  HttpClient client(server.Port());
  ASSERT_EQ(PutRow(client, "AAAAA", 5).substr(0, 3), "200");
  ASSERT_EQ(TopTwo(client, kAdmin), "AAAAA:5");
  struct Case {
    const char* name;
    std::string authorization;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"no credentials", "", kTopTwo, 401},
      {"an unknown device secret", "Bearer " + std::string(64, 'a'), kTopTwo, 401},
      {"a wrong admin key", "Admin not-the-key", kTopTwo, 401},
      {"the operator key", "Operator test-operator-key", kTopTwo, 403},
      {"a player asking for too many rows", NewPlayerBearer(client),
       R"({"kind":"top","collection":"EasyDailyLeaderboard","field":"BestStreak","limit":100000})", 403},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client.Send("POST", "/v1/query", c.body, c.authorization).status, c.status) << c.name;
  }
}

TEST(KeptAnswers, WritesThroughAnotherServerShowWithinTheLifetime) {
  TestDatabase database;
  ServerProcess reader(OptionsFor(database, ServerFields::Game, {"--top-cache-ms", "300"}));
  ServerProcess writer(OptionsFor(database, ServerFields::Game, {"--top-cache-ms", "300"}));
  HttpClient readerClient(reader.Port());
  HttpClient writerClient(writer.Port());
  ASSERT_EQ(PutRow(writerClient, "AAAAA", 5).substr(0, 3), "200");
  ASSERT_EQ(TopTwo(readerClient, kAdmin), "AAAAA:5");
  ASSERT_EQ(PutRow(writerClient, "BBBBB", 8).substr(0, 3), "200");
  MainThreadQueue idle;
  EXPECT_TRUE(WaitFor(idle, [&] { return TopTwo(readerClient, kAdmin) == "BBBBB:8 AAAAA:5"; }))
      << TopTwo(readerClient, kAdmin);
}

TEST(KeptSecrets, ARemovedDeviceSecretStopsWorkingOnceItsProofRunsOut) {
  TestDatabase database;
  ServerProcess server(OptionsFor(database, ServerFields::Game, {"--secret-cache-ms", "300"}));
  HttpClient client(server.Port());
  std::string player = NewPlayerBearer(client);
  ASSERT_EQ(TopTwo(client, player), "");
  PgDirect direct(database.Conninfo());
  ASSERT_TRUE(direct.Execute("DELETE FROM device_secrets"));
  MainThreadQueue idle;
  EXPECT_TRUE(WaitFor(idle, [&] { return client.Send("POST", "/v1/query", kTopTwo, player).status == 401; }));
}

}  // namespace
}  // namespace zr::server_test
