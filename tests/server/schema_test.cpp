// A database made by an older server, whose generated columns spell their
// whole expression out, is brought to the current form when a server starts
// on it: the columns are made again with their indexes, and what they hold
// still ranks the documents already there.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
constexpr const char* kAdmin = "Admin test-admin-key";
// PostgreSQL keeps a generated column's expression in pg_attrdef, and pg_get_expr prints it in the
// database's own spelling. Comparisons must use that spelling, casts included.
constexpr const char* kColumnExpression =
    "SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attribute a JOIN pg_attrdef d ON d.adrelid = a.attrelid "
    "AND d.adnum = a.attnum WHERE a.attrelid = 'documents'::regclass AND a.attname = '%s'";

// The name is put between the quotes as it stands, so it must hold no quote itself, and the
// finished query must fit in 511 characters.
std::string ExpressionOf(PgDirect& sql, const std::string& column) {
  char query[512];
  std::snprintf(query, sizeof query, kColumnExpression, column.c_str());
  return sql.Scalar(query);
}

TEST(Schema, ColumnsInAnOlderFormAreMadeAgainAndStillRankTheDocuments) {
  TestDatabase database;
  PgDirect sql(database.Conninfo());
  {
    // Runs the same binary as the later server; only the ALTER statements below give the columns
    // their old form. The scope ends this process before the table is changed.
    ServerProcess older(OptionsFor(database, ServerFields::Game));
    HttpClient client(older.Port());
    // The lower score is written first, so insertion order cannot pass for ranking order.
    for (auto [id, best] : {std::pair{"LOW", 3}, std::pair{"HIGH", 9}}) {
      ASSERT_EQ(client
                    .Send("PUT", DocumentTarget("EasyDailyLeaderboard", id),
                          Json{{"DisplayName", id}, {"BestStreak", best}}.dump(), kAdmin)
                    .status,
                200);
    }
    ASSERT_EQ(
        client.Send("PUT", DocumentTarget("AccountInfo", "ACC"), R"({"Auth":{"AppleID":"apple-1"}})", kAdmin).status,
        200);
  }
  // The columns as an older server made them.
  ASSERT_TRUE(sql.Execute(
      "ALTER TABLE documents DROP COLUMN \"r:BestStreak\", ADD COLUMN \"r:BestStreak\" bigint GENERATED ALWAYS AS "
      "(CASE WHEN jsonb_typeof(data #> '{BestStreak}') = 'number' THEN (data #> '{BestStreak}')::bigint END) STORED"));
  ASSERT_TRUE(sql.Execute(
      "ALTER TABLE documents DROP COLUMN \"e:Auth.AppleID\", ADD COLUMN \"e:Auth.AppleID\" text GENERATED ALWAYS AS "
      "(CASE WHEN jsonb_typeof(data #> '{Auth,AppleID}') = 'string' THEN data #>> '{Auth,AppleID}' END) STORED"));
  // Dropping a column drops its index too, so finding the index later shows that the next start
  // made it.
  ASSERT_EQ(sql.Scalar("SELECT count(*) FROM pg_indexes WHERE indexname = 'documents_r:BestStreak'"), "0");

  // The constructor waits for the server's listening line, so the checks that follow need no wait
  // of their own.
  ServerProcess current(OptionsFor(database, ServerFields::Game));
  EXPECT_EQ(ExpressionOf(sql, "r:BestStreak"), "zr_rank_at(data, '{BestStreak}'::text[])");
  EXPECT_EQ(ExpressionOf(sql, "e:Auth.AppleID"), "zr_text_at(data, '{Auth,AppleID}'::text[])");
  EXPECT_EQ(sql.Scalar("SELECT count(*) FROM pg_indexes WHERE indexname IN ('documents_r:BestStreak', "
                       "'documents_e:Auth.AppleID')"),
            "2");
  // The row was written before the columns were replaced, so this shows its value was computed
  // again.
  EXPECT_EQ(sql.Scalar("SELECT \"e:Auth.AppleID\" FROM documents WHERE collection = 'AccountInfo'"), "apple-1");

  HttpClient client(current.Port());
  HttpReply top =
      client.Send("POST", "/v1/query",
                  R"({"kind":"top","collection":"EasyDailyLeaderboard","field":"BestStreak","limit":5})", kAdmin);
  ASSERT_EQ(top.status, 200) << top.body;
  Json answer = Json::parse(top.body);
  // Joins the IDs in answer order: 9 ranks above 3, giving "HIGH LOW " with its trailing space.
  std::string order;
  for (const Json& row : answer["documents"]) order += row["id"].get<std::string>() + " ";
  EXPECT_EQ(order, "HIGH LOW ") << top.body;
}

}  // namespace
}  // namespace zr::server_test
