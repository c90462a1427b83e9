// One commit of several writes, as the server sends it to PostgreSQL: writes
// of different documents go together, a write of a document written earlier
// in the same commit builds on that write, and every write gets its own
// version, however many documents the commit holds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
constexpr const char* kAdmin = "Admin test-admin-key";

Json Write(const std::string& kind, const std::string& id, Json fields) {
  return Json{{"kind", kind}, {"collection", "DailyInfos"}, {"id", id}, {"fields", std::move(fields)}};
}

TEST(Commit, WritesOfOneDocumentBuildOnEachOtherAndEachGetsItsVersion) {
  TestDatabase database;
  ServerProcess server(OptionsFor(database, ServerFields::Game));
  HttpClient client(server.Port());
  ASSERT_EQ(client.Send("PUT", DocumentTarget("DailyInfos", "OLD"), R"({"Kept":1})", kAdmin).status, 200);
  Json writes = Json::array({Write("set", "NEW", {{"A", 1}}), Write("update", "OLD", {{"B", 2}}),
                             Write("update", "NEW", {{"C", 3}}), Write("set", "OTHER", {{"D", 4}}),
                             Write("update", "NEW", {{"A", 5}})});
  HttpReply reply = client.Send("POST", "/v1/commit", Json{{"writes", writes}}.dump(), kAdmin);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Json::parse(reply.body)["versions"], Json::array({1, 2, 2, 1, 3}));
  PgDirect sql(database.Conninfo());
  EXPECT_EQ(
      sql.Column("SELECT convert_from(id, 'UTF8') || ' ' || version || ' ' || data::text FROM documents "
                 "ORDER BY id"),
      (std::vector<std::string>{R"(NEW 3 {"A": 5, "C": 3})", R"(OLD 2 {"B": 2, "Kept": 1})", R"(OTHER 1 {"D": 4})"}));
}

TEST(Commit, ManyDocumentsInOneCommitAreAllWritten) {
  TestDatabase database;
  ServerProcess server(OptionsFor(database, ServerFields::Game));
  HttpClient client(server.Port());
  constexpr int kDocuments = 40;
  Json writes = Json::array();
  for (int i = 0; i < kDocuments; ++i) writes.push_back(Write("set", "D" + std::to_string(100 + i), {{"N", i}}));
  // A precondition that the first document is new: it is written on its own.
  Json body{{"writes", writes},
            {"preconditions", Json::array({{{"collection", "DailyInfos"}, {"id", "D100"}, {"version", 0}}})}};
  HttpReply reply = client.Send("POST", "/v1/commit", body.dump(), kAdmin);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Json::parse(reply.body)["versions"], Json(std::vector<int>(kDocuments, 1)));
  PgDirect sql(database.Conninfo());
  EXPECT_EQ(sql.Scalar("SELECT count(*) FROM documents WHERE (data->>'N')::int = "
                       "substring(convert_from(id, 'UTF8') from 2)::int - 100"),
            std::to_string(kDocuments));
}

}  // namespace
}  // namespace zr::server_test
