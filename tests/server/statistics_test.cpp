// The statistics page's reads: counts over every account and a lookup by part
// of a name, for the operator key only.
#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
constexpr const char* kOperator = "Operator test-operator-key";

// Gives the time `ago` before the call as the API's timestamp value, an object whose "$ts" holds
// microseconds since the epoch. A larger argument is an older time.
Json At(std::chrono::minutes ago) {
  auto when = std::chrono::system_clock::now() - ago;
  return Json{{"$ts", std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count()}};
}

// Each test gets its own database and server, filled with four accounts whose times lie on either
// side of the one-hour and one-day limits. The expected counts follow from these rows, so a
// changed or added account changes them.
class Statistics : public testing::Test {
 protected:
  Statistics() {
    ServerOptions options;
    options.conninfo = database.Conninfo();
    options.testSchema = false;
    server = std::make_unique<ServerProcess>(options);
    client = std::make_unique<HttpClient>(server->Port());
    using std::chrono::minutes;
    // Created and played 30 minutes ago, so it counts in both the hour and the day. It alone has a
    // provider ID, which the name lookup must leave out of its answer.
    Put("AAAAA", {{"DisplayName", "Zed Alpha"},
                  {"CreatedTime", At(minutes(30))},
                  {"LastLoginTime", At(minutes(30))},
                  {"UnlockedThemes", {1}},
                  {"Auth", {{"FacebookID", "fb-a"}}}});
    // Played 10 minutes ago but created 120 minutes ago: in the hour's players, yet only in the
    // day's new accounts. Theme 4 beside theme 1 makes it the one buyer.
    Put("BBBBB", {{"DisplayName", "zed beta"},
                  {"CreatedTime", At(minutes(120))},
                  {"LastLoginTime", At(minutes(10))},
                  {"UnlockedThemes", {1, 4}}});
    // Created two days ago, outside both windows, and last played 300 minutes ago, which is within
    // the day but not the hour.
    Put("CCCCC", {{"DisplayName", "Gamma"},
                  {"CreatedTime", At(minutes(2 * 24 * 60))},
                  {"LastLoginTime", At(minutes(5 * 60))},
                  {"UnlockedThemes", {1}}});
    // Without times or themes it counts only among all players: 4 in total, 3 played in the last
    // day.
    Put("DDDDD", {{"DisplayName", "Delta"}});
  }

  void Put(const std::string& id, const Json& account) {
    EXPECT_EQ(client->Send("PUT", DocumentTarget("AccountInfo", id), account.dump(), "Admin test-admin-key").status,
              200);
  }

  // Members are destroyed in reverse order, so the server process is stopped before its database
  // is dropped.
  TestDatabase database;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<HttpClient> client;
};

TEST_F(Statistics, CountsCoverTheHourAndTheDayBefore) {
  HttpReply reply = client->Send("GET", "/v1/statistics", "", kOperator);
  ASSERT_EQ(reply.status, 200) << reply.body;
  Json counts = Json::parse(reply.body);
  EXPECT_EQ(counts["players"], 4);
  EXPECT_EQ(counts["playedLastHour"], 2);
  EXPECT_EQ(counts["playedLastDay"], 3);
  EXPECT_EQ(counts["createdLastHour"], 1) << "created 30 minutes ago counts in both, 2 hours ago only in the day";
  EXPECT_EQ(counts["createdLastDay"], 2);
  EXPECT_EQ(counts["boughtThemes"], 1) << "the starting theme alone is no purchase";
}

TEST_F(Statistics, NameLookupMatchesAnyPartExactly) {
  struct Case {
    std::string name;
    std::string id;  // empty: no account
  };
  // Case matters: "Zed" and "zed" find different accounts and "ZED" finds none. "ed" is in both
  // names and must give AAAAA, which comes first by ID and by byte order of the name alike.
  for (const Case& c : std::vector<Case>{
           {"Zed", "AAAAA"}, {"zed", "BBBBB"}, {"ed", "AAAAA"}, {"amm", "CCCCC"}, {"ZED", ""}, {"Nobody", ""}}) {
    HttpReply reply = client->Send("POST", "/v1/statistics/find", Json{{"name", c.name}}.dump(), kOperator);
    ASSERT_EQ(reply.status, 200) << reply.body;
    Json found = Json::parse(reply.body);
    EXPECT_EQ(found["exists"], !c.id.empty()) << c.name;
    if (!c.id.empty()) {
      EXPECT_EQ(found["id"], c.id) << c.name;
      EXPECT_FALSE(found["document"].contains("Auth")) << "the operator never sees provider IDs";
    }
  }
}

// A valid player secret is known but not allowed, hence 403; a missing or wrong key identifies
// nobody, hence 401.
TEST_F(Statistics, OnlyTheOperatorKeyReadsThem) {
  Json grant = Json::parse(client->Send("POST", "/v1/accounts").body);
  std::string player = "Bearer " + grant["Secret"].get<std::string>();
  EXPECT_EQ(client->Send("GET", "/v1/statistics", "", player).status, 403);
  EXPECT_EQ(client->Send("GET", "/v1/statistics").status, 401);
  EXPECT_EQ(client->Send("GET", "/v1/statistics", "", "Operator wrong").status, 401);
  EXPECT_EQ(client->Send("POST", "/v1/statistics/find", R"({"name":"Zed"})", player).status, 403);
}

}  // namespace
}  // namespace zr::server_test
