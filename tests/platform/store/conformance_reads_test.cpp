// The cases every backend must pass, run against each (see store_test_support.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance_fixture.h"

namespace zr::store_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The base depends on the template parameter, so the cases must reach the inherited helpers
// through this->; a bare Get or Set would not be found.
template <class Backend>
class StoreConformanceReads : public StoreConformance<Backend> {};
TYPED_TEST_SUITE(StoreConformanceReads, Backends, BackendNames);

TYPED_TEST(StoreConformanceReads, GetTellsDataFromMissing) {
  // Even a miss hands back a snapshot: Exists is false, but Id still carries the ID that was asked
  // for.
  GetResult missing = this->Get("AccountInfo", "ABCDE");
  ASSERT_EQ(missing.status, StoreStatus::NotFound);
  EXPECT_FALSE(missing.snapshot.Exists);
  EXPECT_EQ(missing.snapshot.Id, "ABCDE");

  ValueMap account{{"DisplayName", "ZED"}, {"Auth", ValueMap{{"AppleID", ""}}}, {"Coins", 5}};
  ASSERT_EQ(this->Set("AccountInfo", "ABCDE", account), StoreStatus::Ok);
  GetResult found = this->Get("AccountInfo", "ABCDE");
  ASSERT_EQ(found.status, StoreStatus::Ok);
  EXPECT_TRUE(found.snapshot.Exists);
  EXPECT_EQ(found.snapshot.Data, account);
  EXPECT_TRUE(found.snapshot.HasField("Auth.AppleID"));
  EXPECT_FALSE(found.snapshot.HasField("Auth.FacebookID"));
  // A path that goes on below a plain value finds nothing and is no error: "Coins" holds the
  // integer 5, so "Coins.Value" does not exist.
  EXPECT_FALSE(found.snapshot.HasField("Coins.Value"));
  ASSERT_NE(found.snapshot.FieldValue("Coins"), nullptr);
  EXPECT_EQ(*found.snapshot.FieldValue("Coins"), Value(5));
  EXPECT_EQ(this->Get("DailyInfos", "ABCDE").status, StoreStatus::NotFound) << "collections are separate";
}

TYPED_TEST(StoreConformanceReads, CompletionsArriveOnlyThroughTheQueue) {
  int calls = 0;
  this->Store().Get("AccountInfo", "ABCDE", [&](StoreStatus, const DocumentSnapshot&) { ++calls; });
  this->Store().Set("AccountInfo", "ABCDE", {{"a", 1}}, [&](StoreStatus) { ++calls; });
  this->Store().RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot&) { ++calls; });
  // Nothing has drained the queue yet, so a count above 0 would mean that the store called back
  // directly, in the middle of its caller's own code.
  EXPECT_EQ(calls, 0) << "no completion runs inside the call";
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return calls == 3; }));
  // Further passes give a completion that was queued twice the chance to run; stopping at three
  // calls would hide it.
  for (int i = 0; i < 5; ++i) this->Queue().Drain();
  EXPECT_EQ(calls, 3) << "each completion runs once";
}

TYPED_TEST(StoreConformanceReads, ResultsFollowCallOrder) {
  // The four calls are made with no drain between them. Each read records what it found as well as
  // when it reported, so the list also proves that it saw the writes called before it.
  std::vector<std::string> order;
  this->Store().Set("FriendsList", "ABCDE", {{"Friends", ValueArray{}}},
                    [&](StoreStatus) { order.push_back("set"); });
  this->Store().Get("FriendsList", "ABCDE", [&](StoreStatus status, const DocumentSnapshot&) {
    order.push_back(status == StoreStatus::Ok ? "get found" : "get missing");
  });
  this->Store().Update("FriendsList", "ABCDE", {{"Owner", "ZED"}}, [&](StoreStatus) { order.push_back("update"); });
  this->Store().Get("FriendsList", "ABCDE", [&](StoreStatus, const DocumentSnapshot& snapshot) {
    order.push_back(snapshot.HasField("Owner") ? "get updated" : "get stale");
  });
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return order.size() == 4; }));
  EXPECT_THAT(order, ElementsAre("set", "get found", "update", "get updated"));
}

TYPED_TEST(StoreConformanceReads, FailedReadIsNeverReportedAsMissing) {
  ASSERT_EQ(this->Set("AccountInfo", "ABCDE", {{"Coins", 5}}), StoreStatus::Ok);
  // The document is stored and readable until here, so an answer of NotFound would be false.
  // Exists is false in both cases, and the status alone tells a failed read from a missing
  // document.
  this->TheBackend().BreakNextRead("AccountInfo", "ABCDE");
  GetResult failed = this->Get("AccountInfo", "ABCDE");
  EXPECT_EQ(failed.status, StoreStatus::Failed);
  EXPECT_FALSE(failed.snapshot.Exists);
}

TYPED_TEST(StoreConformanceReads, SetReplacesAndUpdateChangesNamedFieldsOfExistingDocuments) {
  EXPECT_EQ(this->Update("MediumDailyLeaderboard", "ABCDE", {{"BestStreak", 3}}), StoreStatus::NotFound);
  EXPECT_EQ(this->Get("MediumDailyLeaderboard", "ABCDE").status, StoreStatus::NotFound)
      << "an update never creates a document";

  ASSERT_EQ(this->Set("MediumDailyLeaderboard", "ABCDE", {{"DisplayName", "ZED"}, {"BestStreak", 0}, {"ThemeID", 1}}),
            StoreStatus::Ok);
  // A dotted name walks into nested maps. "Auth.AppleID" makes the map "Auth", which the document
  // lacks, and "ThemeID.Inner" replaces the integer 1 by the map {"Inner": 2}. "DisplayName" is
  // not named and stays.
  ASSERT_EQ(this->Update("MediumDailyLeaderboard", "ABCDE",
                         {{"BestStreak", 3}, {"Auth.AppleID", "apple"}, {"ThemeID.Inner", 2}}),
            StoreStatus::Ok);
  ValueMap expected{{"DisplayName", "ZED"},
                    {"BestStreak", 3},
                    {"Auth", ValueMap{{"AppleID", "apple"}}},
                    {"ThemeID", ValueMap{{"Inner", 2}}}};
  EXPECT_EQ(this->Get("MediumDailyLeaderboard", "ABCDE").snapshot.Data, expected);

  ASSERT_EQ(this->Set("MediumDailyLeaderboard", "ABCDE", {{"BestStreak", 9}}), StoreStatus::Ok);
  EXPECT_EQ(this->Get("MediumDailyLeaderboard", "ABCDE").snapshot.Data, (ValueMap{{"BestStreak", 9}}))
      << "set replaces the whole document";
}

// Leaderboard-like rows with ties, and rows the ordered queries must leave out.
template <class Fixture>
void WriteRanking(Fixture& test, const std::string& collection) {
  // The number in an ID is the order of writing, and it differs from ID order among the ties:
  // K0002, A0003 and B0005 hold 7 but must rank as A0003, B0005, K0002. The last four rows hold a
  // string, a double, a boolean and a null, which leaves six integer rows to rank.
  const std::vector<std::pair<std::string, Value>> rows = {
      {"M0001", 9}, {"K0002", 7}, {"A0003", 7}, {"Z0004", 4}, {"B0005", 7}, {"C0006", 0},
      {"D0007", Value("12")}, {"E0008", Value(12.0)}, {"F0009", Value(true)}, {"G0010", Value()},
  };
  WriteBatch batch;
  for (const auto& [id, value] : rows) batch.Set(collection, id, {{"Score", value}, {"DisplayName", id}});
  batch.Set(collection, "H0011", {{"DisplayName", "no score"}});
  // This score of 100 would lead the ranking if a query looked beyond its own collection.
  batch.Set("Elsewhere", "Y0000", {{"Score", 100}});
  ASSERT_EQ(CommitNow(test.Store(), test.Queue(), std::move(batch)), StoreStatus::Ok);
}

TYPED_TEST(StoreConformanceReads, OrderedQueriesRankIntegersAndBreakTiesByIdAscending) {
  WriteRanking(*this, "Counted");
  // The limit of 20 is above the eleven rows of the collection, so a row missing from the result
  // was left out for its kind and not by the limit.
  QueryResult top = this->Run(Query::TopDescending("Counted", "Score", 20));
  ASSERT_EQ(top.status, StoreStatus::Ok);
  EXPECT_THAT(Ids(top.snapshot), ElementsAre("M0001", "A0003", "B0005", "K0002", "Z0004", "C0006"));
  EXPECT_EQ(top.snapshot.Count(), 6u);

  // The limit cuts through the tie at 7: after M0001 two places are left for three rows, and K0002
  // loses as the highest ID.
  QueryResult limited = this->Run(Query::TopDescending("Counted", "Score", 3));
  EXPECT_THAT(Ids(limited.snapshot), ElementsAre("M0001", "A0003", "B0005"));

  // The bound itself is included: the three rows holding 7 stay and Z0004 with 4 drops out.
  QueryResult atLeast = this->Run(Query::WhereAtLeastDescending("Counted", "Score", 7));
  EXPECT_THAT(Ids(atLeast.snapshot), ElementsAre("M0001", "A0003", "B0005", "K0002"));
  QueryResult everyone = this->Run(Query::WhereAtLeastDescending("Counted", "Score", 0));
  EXPECT_EQ(everyone.snapshot.Count(), 6u);
  EXPECT_EQ(everyone.snapshot.Documents[1].Data.at("DisplayName"), Value("A0003")) << "results carry their data";
}

TYPED_TEST(StoreConformanceReads, EqualityMatchesKindAndValueExactly) {
  WriteRanking(*this, "Counted");
  struct Case {
    std::string path;
    Value value;
    std::vector<std::string> ids;
  };
  // Values are not converted to match: the integer 12 finds neither 12.0 nor "12", and 1 does not
  // find true. A null finds G0010, whose "Score" is null, but not H0011, which has no such field.
  const std::vector<Case> cases = {
      {"Score", 12, {}},
      {"Score", 12.0, {"E0008"}},
      {"Score", "12", {"D0007"}},
      {"Score", true, {"F0009"}},
      {"Score", 1, {}},
      {"Score", Value(), {"G0010"}},
      {"Score", 7, {"A0003", "B0005", "K0002"}},
      {"DisplayName", "no score", {"H0011"}},
  };
  for (const Case& c : cases) {
    QueryResult result = this->Run(Query::WhereEquals("Counted", c.path, c.value));
    ASSERT_EQ(result.status, StoreStatus::Ok);
    EXPECT_THAT(Ids(result.snapshot), ElementsAreArray(c.ids))
        << c.path << " == " << KindName(c.value.Kind());
  }
}

TYPED_TEST(StoreConformanceReads, DottedPathAndIdQueries) {
  // The IDs are written out of order, so the ascending results below cannot come from the order of
  // insertion. CCCCC gets another value, which keeps it out of the equality query.
  for (const char* id : {"CCCCC", "AAAAA", "BBBBB"}) {
    ASSERT_EQ(this->Set("AccountInfo", id,
                        {{"Auth", ValueMap{{"FacebookID", std::string(id) == "CCCCC" ? "other" : "fb-1"}}}}),
              StoreStatus::Ok);
  }
  QueryResult byProvider = this->Run(Query::WhereEquals("AccountInfo", "Auth.FacebookID", "fb-1"));
  EXPECT_THAT(Ids(byProvider.snapshot), ElementsAre("AAAAA", "BBBBB"));
  EXPECT_EQ(this->Run(Query::WhereEquals("AccountInfo", "Auth.FacebookID", "none")).snapshot.Count(), 0u);

  QueryResult byId = this->Run(Query::WhereIdEquals("AccountInfo", "BBBBB"));
  ASSERT_EQ(byId.snapshot.Count(), 1u);
  EXPECT_EQ(byId.snapshot.Documents[0].Data.at("Auth"), Value(ValueMap{{"FacebookID", "fb-1"}}));
  EXPECT_EQ(this->Run(Query::WhereIdEquals("AccountInfo", "ZZZZZ")).snapshot.Count(), 0u);
  EXPECT_THAT(Ids(this->Run(Query::All("AccountInfo")).snapshot), ElementsAre("AAAAA", "BBBBB", "CCCCC"));
  EXPECT_EQ(this->Run(Query::All("Nothing")).status, StoreStatus::Ok);
}

// Positions from counts agree with the positions an ordered read gives, on the
// counted collection and on an uncounted one, through sets and updates that
// move rows between values and out of the ranking.
TYPED_TEST(StoreConformanceReads, CountsGiveThePositionOfEveryRow) {
  for (const std::string collection : {"Counted", "Uncounted"}) {
    WriteRanking(*this, collection);
    // After these writes the integer rows are C0006 with 0 and eight rows with 7, in ID order A,
    // A0003, AB, AB3, B0005, E0008, K0002 and Z0004. Z0004 moves up from 4, M0001 leaves because
    // its score becomes a string, and E0008 enters when an integer replaces its double.
    ASSERT_EQ(this->Update(collection, "Z0004", {{"Score", 7}}), StoreStatus::Ok);
    ASSERT_EQ(this->Update(collection, "M0001", {{"Score", "gone"}}), StoreStatus::Ok);
    ASSERT_EQ(this->Set(collection, "E0008", {{"Score", 7}}), StoreStatus::Ok);
    ASSERT_EQ(this->Set(collection, "AB", {{"Score", 7}}), StoreStatus::Ok);
    ASSERT_EQ(this->Set(collection, "A", {{"Score", 7}}), StoreStatus::Ok);
    ASSERT_EQ(this->Set(collection, "AB3", {{"Score", 7}}), StoreStatus::Ok);  // shares the bucket "AB"

    QueryResult ranking = this->Run(Query::WhereAtLeastDescending(collection, "Score", 0));
    ASSERT_EQ(ranking.status, StoreStatus::Ok);
    ASSERT_EQ(ranking.snapshot.Count(), 9u);
    for (std::size_t i = 0; i < ranking.snapshot.Count(); ++i) {
      const DocumentSnapshot& row = ranking.snapshot.Documents[i];
      std::int64_t score = *row.Data.at("Score").template If<std::int64_t>();
      // The number of rows ahead equals the index from 0. For B0005 no score is above 7 and four
      // rows with 7 have a smaller ID, which gives 4; for C0006 the eight higher scores give 8.
      CountResult ahead = this->Count(CountQuery::Ahead(collection, "Score", score, row.Id));
      ASSERT_EQ(ahead.status, StoreStatus::Ok);
      EXPECT_EQ(ahead.count, static_cast<std::int64_t>(i))
          << collection << ": expected " << row.Id << " at position " << i + 1 << ", got " << ahead.count + 1;
    }
    EXPECT_EQ(this->Count(CountQuery::Greater(collection, "Score", 6)).count, 8);
    EXPECT_EQ(this->Count(CountQuery::Greater(collection, "Score", 100)).count, 0);
    // The ID need not belong to a row. Before "B0005" come A, A0003, AB and AB3, and "ZZZZZ" lies
    // behind all eight rows that hold 7.
    EXPECT_EQ(this->Count(CountQuery::EqualBeforeId(collection, "Score", 7, "B0005")).count, 4);
    EXPECT_EQ(this->Count(CountQuery::EqualBeforeId(collection, "Score", 7, "ZZZZZ")).count, 8);
    EXPECT_EQ(this->Count(CountQuery::Ahead(collection, "Score", 3, "ZZZZZ")).count, 8)
        << "a value nobody holds ranks after every higher one";
  }
}

// The counts of the statistics page. The schema indexes "LastLoginTime" and
// "UnlockedThemes" but not "CreatedTime" or "Owned": indexed or not, a count
// takes exactly the documents whose field is of the kind it counts.
TYPED_TEST(StoreConformanceReads, StatisticsCountsTakeOnlyTheirKindOfField) {
  const UtcTime cut = UtcTime(std::chrono::seconds(1'700'000'000));
  const std::chrono::microseconds tick(1);
  const ValueArray one{1}, two{1, 4};
  struct Row {
    std::string id;
    ValueMap data;
  };
  // A0003 has neither "CreatedTime" nor "Owned", so it cannot add to the counts on those fields.
  // A0004 holds a later time as a plain integer and A0005 holds it inside a map, and neither may
  // pass for a timestamp.
  const std::vector<Row> rows = {
      {"A0001", {{"LastLoginTime", cut}, {"CreatedTime", cut}, {"UnlockedThemes", two}, {"Owned", two}}},
      {"A0002", {{"LastLoginTime", cut - tick}, {"CreatedTime", cut - tick}, {"UnlockedThemes", one}, {"Owned", one}}},
      {"A0003", {{"LastLoginTime", cut + std::chrono::hours(30)}, {"UnlockedThemes", ValueArray{}}}},
      // Not a timestamp or not an array, whatever the number says.
      {"A0004", {{"LastLoginTime", cut.time_since_epoch().count() + 5}, {"UnlockedThemes", 7}}},
      {"A0005", {{"LastLoginTime", ValueMap{{"$ts", cut.time_since_epoch().count() + 5}}},
                 {"UnlockedThemes", ValueMap{{"0", 1}, {"1", 2}}}}},
      {"A0006", {}},
  };
  for (const Row& row : rows) ASSERT_EQ(this->Set("AccountInfo", row.id, row.data), StoreStatus::Ok);
  ASSERT_EQ(this->Set("DailyInfos", "A0001", rows[0].data), StoreStatus::Ok);

  struct Case {
    CountQuery query;
    std::int64_t expected;
  };
  // AtOrAfter includes its bound: at cut it takes A0001 and A0003, one tick earlier also A0002,
  // one tick later A0003 alone. LongerThan is strict: above 1 leaves A0001, above 0 adds A0002,
  // and above -1 adds the empty array of A0003, but not the integer or the map.
  const std::vector<Case> cases = {
      {CountQuery::All("AccountInfo"), 6},
      {CountQuery::All("DailyInfos"), 1},
      {CountQuery::All("Nothing"), 0},
      {CountQuery::AtOrAfter("AccountInfo", "LastLoginTime", cut), 2},
      {CountQuery::AtOrAfter("AccountInfo", "LastLoginTime", cut - tick), 3},
      {CountQuery::AtOrAfter("AccountInfo", "LastLoginTime", cut + tick), 1},
      {CountQuery::AtOrAfter("AccountInfo", "CreatedTime", cut), 1},
      {CountQuery::AtOrAfter("AccountInfo", "CreatedTime", UtcTime{}), 2},
      {CountQuery::LongerThan("AccountInfo", "UnlockedThemes", 1), 1},
      {CountQuery::LongerThan("AccountInfo", "UnlockedThemes", 0), 2},
      {CountQuery::LongerThan("AccountInfo", "UnlockedThemes", -1), 3},
      {CountQuery::LongerThan("AccountInfo", "Owned", 1), 1},
  };
  for (const Case& c : cases) {
    CountResult count = this->Count(c.query);
    ASSERT_EQ(count.status, StoreStatus::Ok);
    EXPECT_EQ(count.count, c.expected) << "count of kind " << static_cast<int>(c.query.kind) << " on "
                                       << c.query.collection << "." << c.query.field;
  }

  // Counts follow the writes: a replaced document is not counted twice.
  ASSERT_EQ(this->Set("AccountInfo", "A0002", {{"LastLoginTime", cut}, {"UnlockedThemes", two}}), StoreStatus::Ok);
  // The Set before it gave A0002 two themes and a login at cut, and this update leaves A0001 with
  // one theme. The login count goes from 2 to 3, while the theme count stays at 1 with A0002 in
  // place of A0001.
  ASSERT_EQ(this->Update("AccountInfo", "A0001", {{"UnlockedThemes", one}}), StoreStatus::Ok);
  EXPECT_EQ(this->Count(CountQuery::All("AccountInfo")).count, 6);
  EXPECT_EQ(this->Count(CountQuery::AtOrAfter("AccountInfo", "LastLoginTime", cut)).count, 3);
  EXPECT_EQ(this->Count(CountQuery::LongerThan("AccountInfo", "UnlockedThemes", 1)).count, 1);
  EXPECT_EQ(this->Count(CountQuery::All("")).status, StoreStatus::Failed);
  EXPECT_EQ(this->Count(CountQuery::AtOrAfter("AccountInfo", "", cut)).status, StoreStatus::Failed);
}

// Looking a part of a name up: exact bytes, any script, the first documents in
// ID order. "DisplayName" of "AccountInfo" has the trigram index, "Nick" none.
TYPED_TEST(StoreConformanceReads, ContainsFindsExactPartsInIdOrder) {
  // Each row holds the same value in both fields, so the search with the index and the one without
  // must agree. B0001 is written first and A0001 last, which would expose a result in the order of
  // writing.
  const std::vector<std::pair<std::string, ValueMap>> rows = {
      {"B0001", {{"DisplayName", "hannah"}, {"Nick", "hannah"}}},
      {"A0002", {{"DisplayName", "Hannah"}, {"Nick", "Hannah"}}},
      {"A0003", {{"DisplayName", "Zoë Ångström"}, {"Nick", "Zoë Ångström"}}},
      {"A0004", {{"DisplayName", "\"100%\" *_[x]"}, {"Nick", "\"100%\" *_[x]"}}},
      {"A0005", {{"DisplayName", "日本語の名前"}, {"Nick", "日本語の名前"}}},
      {"A0006", {{"DisplayName", 12345}, {"Nick", 12345}}},
      {"A0001", {{"DisplayName", "ANNA"}, {"Nick", "ANNA"}}},
  };
  for (const auto& [id, data] : rows) ASSERT_EQ(this->Set("AccountInfo", id, data), StoreStatus::Ok);
  ASSERT_EQ(this->Set("DailyInfos", "A0000", {{"DisplayName", "Hannah"}}), StoreStatus::Ok);

  struct Case {
    std::string part;
    std::int64_t limit;
    std::vector<std::string> expected;
  };
  // Case and accents count: "hAnn" and "strom" find nothing. A trigram index cannot look up parts
  // shorter than three characters, such as "nn" or "名", yet they must be found. "%" and "_" are
  // wildcards of LIKE, "*" and "[" of GLOB, and here they stand for themselves. "234" does not
  // find the integer 12345.
  const std::vector<Case> cases = {
      {"annah", 5, {"A0002", "B0001"}},
      {"Hann", 5, {"A0002"}},
      {"hAnn", 5, {}},
      {"ANNA", 5, {"A0001"}},
      {"nn", 5, {"A0002", "B0001"}},
      {"a", 1, {"A0002"}},
      {"annah", 1, {"A0002"}},
      {"ström", 5, {"A0003"}},
      {"strom", 5, {}},
      {"ë", 5, {"A0003"}},
      {"の名前", 5, {"A0005"}},
      {"名", 5, {"A0005"}},
      {"\"100%\"", 5, {"A0004"}},
      {"*_[", 5, {"A0004"}},
      {"%", 5, {"A0004"}},
      {"234", 5, {}},
      {"", 2, {"A0001", "A0002"}},
  };
  for (const char* field : {"DisplayName", "Nick"}) {
    for (const Case& c : cases) {
      QueryResult found = this->Run(Query::WhereContains("AccountInfo", field, c.part, c.limit));
      ASSERT_EQ(found.status, StoreStatus::Ok) << c.part;
      EXPECT_THAT(Ids(found.snapshot), ElementsAreArray(c.expected)) << field << " holding \"" << c.part << "\"";
    }
  }

  // A renamed account is found by its new name only.
  ASSERT_EQ(this->Update("AccountInfo", "A0002", {{"DisplayName", "Otto"}}), StoreStatus::Ok);
  // An index has to drop the old text as well as add the new. "Nick" of A0002 still holds
  // "Hannah", but a search looks at the named field alone.
  EXPECT_THAT(Ids(this->Run(Query::WhereContains("AccountInfo", "DisplayName", "annah", 5)).snapshot),
              ElementsAre("B0001"));
  EXPECT_THAT(Ids(this->Run(Query::WhereContains("AccountInfo", "DisplayName", "Ott", 5)).snapshot),
              ElementsAre("A0002"));
  // A limit of 0 is refused, not answered with an empty result.
  EXPECT_EQ(this->Run(Query::WhereContains("AccountInfo", "DisplayName", "x", 0)).status, StoreStatus::Failed);
}

}  // namespace
}  // namespace zr::store_test
