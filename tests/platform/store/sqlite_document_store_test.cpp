// What only the SQLite store must show: damaged rows, its indexes and counts,
// and a file shared with other connections and processes.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kill_writer.h"
#include "platform/log.h"
#include "platform/store/sqlite_sql.h"
#include "store_test_support.h"
#include "tree_json_reference.h"

namespace zr::store_test {
namespace {

using testing::HasSubstr;

// The query plan SQLite picks for `sql` on the file, all rows joined.
std::string QueryPlan(const std::string& path, const std::string& sql) {
  // The plan is read on a connection of its own. Parameters can stay unbound, since EXPLAIN QUERY
  // PLAN describes the statement without running it; column 3 of its rows is the readable detail.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::string plan;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
      plan += "\n";
    }
  } else {
    // The error text takes the plan's place, so a statement that does not compile fails the
    // caller's search for an index name and shows the reason.
    plan = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return plan;
}

// The text stored for a document, read past the store.
std::optional<std::string> StoredText(const std::string& path, const std::string& collection, const std::string& id) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::optional<std::string> text;
  sqlite3_prepare_v2(db, "SELECT data FROM documents WHERE collection = ?1 AND id = ?2", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, collection.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_TRANSIENT);
  // Without a row the result stays nullopt, which is unequal to an optional holding text, so a
  // missing document cannot pass a comparison of bytes.
  if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

// A record whose Fields() ties stored names to members. It covers text, an integer, a flag and a
// time, and its names are not in alphabetical order, so equal bytes from the map and the record
// need both writers to agree on key order.
struct Round {
  std::string Word;
  std::int32_t Tries = 0;
  bool Correct = false;
  UtcTime DayPlayed{};
  static constexpr auto Fields() {
    return std::tuple{Field("Word", &Round::Word), Field("Tries", &Round::Tries), Field("Correct", &Round::Correct),
                      Field("DayPlayed", &Round::DayPlayed)};
  }
};

// The outer record adds a list of nested records and a double. The test stores 0.1, which has no
// exact binary form, so the writers must also agree on how a double is turned into text.
struct History {
  std::int32_t BestStreak = 0;
  std::vector<Round> Rounds;
  double Ratio = 0;
  static constexpr auto Fields() {
    return std::tuple{Field("BestStreak", &History::BestStreak), Field("Rounds", &History::Rounds),
                      Field("Ratio", &History::Ratio)};
  }
};

// Members are initialized in the order they are declared, so backend has to stay above the two
// references taken from it.
class SqliteStore : public testing::Test {
 protected:
  SqliteBackend backend;
  DocumentStore& store = backend.Store();
  MainThreadQueue& queue = backend.queue;

  // Writes on a separate connection, past the store's own encoding and checks. It is an UPDATE, so
  // the document must have been set before: for an unknown ID it changes no row and still
  // succeeds.
  void SetRaw(const std::string& id, const std::string& json) {
    // %Q adds the surrounding quotes and doubles those inside the text, so JSON can hold a single
    // quote. Memory from sqlite3_mprintf must go back through sqlite3_free.
    char* sql = sqlite3_mprintf("UPDATE documents SET data = %Q WHERE collection = 'AccountInfo' AND id = %Q",
                                json.c_str(), id.c_str());
    EXPECT_TRUE(ExecuteSql(backend.Path(), sql));
    sqlite3_free(sql);
  }
};

// Stored text that is JSON but not a document: reading fails (logged), never
// reports missing, never crashes; a whole set repairs the document.
TEST_F(SqliteStore, DamagedStoredDocumentsReadAsFailed) {
  // In order: three top-level values that are not objects, a timestamp tag holding text, a key
  // that starts with a dollar sign, an integer of 2^64-1, which is beyond the signed 64-bit range,
  // and arrays nested 30 deep.
  const std::vector<std::string> damaged = {
      R"([1,2,3])", R"("text")", R"(5)", R"({"Coins":{"$ts":"noon"}})", R"({"$odd":1,"Coins":2})",
      R"({"Coins":18446744073709551615})", "{\"a\":" + std::string(30, '[') + std::string(30, ']') + "}",
  };
  ASSERT_EQ(SetNow(store, queue, "AccountInfo", "GOOD1", {{"Coins", 1}}), StoreStatus::Ok);
  for (const std::string& json : damaged) {
    SCOPED_TRACE(json);
    // Starts each round from a good document, which also shows that a set replaces the damaged
    // text left by the round before.
    ASSERT_EQ(SetNow(store, queue, "AccountInfo", "BAD01", {{"Coins", 1}}), StoreStatus::Ok);
    SetRaw("BAD01", json);
    // Created after the damage is written and anew in each round, so a message logged for an
    // earlier text cannot satisfy the check below.
    LogCapture log;
    EXPECT_EQ(GetNow(store, queue, "AccountInfo", "BAD01").status, StoreStatus::Failed);
    EXPECT_EQ(QueryNow(store, queue, Query::All("AccountInfo")).status, StoreStatus::Failed)
        << "a damaged row fails the query instead of vanishing from it";
    // An update keeps the fields it does not name, so it depends on the stored document being
    // readable; a whole set does not.
    EXPECT_EQ(UpdateNow(store, queue, "AccountInfo", "BAD01", {{"Coins", 2}}), StoreStatus::Failed);
    EXPECT_TRUE(log.Contains("AccountInfo/BAD01 is damaged"));
    EXPECT_EQ(GetNow(store, queue, "AccountInfo", "GOOD1").status, StoreStatus::Ok);
  }
  ASSERT_EQ(SetNow(store, queue, "AccountInfo", "BAD01", {{"Coins", 3}}), StoreStatus::Ok);
  EXPECT_EQ(GetNow(store, queue, "AccountInfo", "BAD01").snapshot.Data, (ValueMap{{"Coins", 3}}));
}

// The planner uses an expression index only for the very same expression.
// A document written the old way (a nlohmann tree dumped) reads the same as
// ever, and both ways of writing now (a map, a record written directly) store
// the very bytes the old way stored.
TEST_F(SqliteStore, DocumentsWrittenTheOldWayAndTheNewWayAreTheSame) {
  History history{12, {}, 0.1};
  for (int day = 0; day < 300; ++day) {
    // Day 7, for example, gives CRANE, 1 + 7 % 6 = 2 tries, Correct true because 7 % 3 is 1, and a
    // time seven days in. Even days use a word with two-byte UTF-8 letters, so text outside ASCII
    // is compared as well.
    history.Rounds.push_back({day % 2 ? "CRANE" : "\xC3\x89T\xC3\x89", 1 + day % 6, day % 3 != 0,
                              UtcTime(std::chrono::hours(24) * day)});
  }
  ValueMap map = ToMap(history);
  std::optional<std::string> oldText = ReferenceEncode(map);
  ASSERT_TRUE(oldText.has_value());

  // The empty document only creates the row that SetRaw then overwrites.
  ASSERT_EQ(SetNow(store, queue, "AccountInfo", "OLD01", {}), StoreStatus::Ok);
  SetRaw("OLD01", *oldText);
  GetResult old = GetNow(store, queue, "AccountInfo", "OLD01");
  ASSERT_EQ(old.status, StoreStatus::Ok);
  EXPECT_EQ(old.snapshot.Data, map);

  ASSERT_EQ(SetNow(store, queue, "AccountInfo", "MAP01", map), StoreStatus::Ok);
  WriteBatch batch;
  batch.SetRecord("AccountInfo", "REC01", RecordDocument(history));
  ASSERT_EQ(CommitNow(store, queue, std::move(batch)), StoreStatus::Ok);
  // Reading back through the store would hide a difference in spacing, key order or number format,
  // so the raw text is compared here and the decoded value separately below.
  EXPECT_EQ(StoredText(backend.Path(), "AccountInfo", "MAP01"), oldText);
  EXPECT_EQ(StoredText(backend.Path(), "AccountInfo", "REC01"), oldText);
  EXPECT_EQ(GetNow(store, queue, "AccountInfo", "REC01").snapshot.Data, map);
}

// Plans the SQL that sqlite_sql builds and looks for the index name in the plan. A change to an
// expression in either the query or the index makes the planner stop using that index, with the
// same results but slower, so a test of results would not notice.
TEST_F(SqliteStore, GameQueriesUseTheExpressionIndexes) {
  ASSERT_EQ(SetNow(store, queue, "Counted", "A", {{"Score", 1}}), StoreStatus::Ok);
  struct Case {
    std::string sql;
    std::string index;
  };
  // The paths must be ones that TestSchema registers, since the expression indexes are named after
  // them. The last case has no expression index: sqlite_autoindex_documents_1 is SQLite's own name
  // for the index behind the table's key, so that scan walks the documents by key.
  const std::vector<Case> cases = {
      {sqlite_sql::TopDescendingSql("Score"), "documents_rank_Score"},
      {sqlite_sql::AtLeastDescendingSql("Score"), "documents_rank_Score"},
      {sqlite_sql::CountedEqualBeforeSql("Score"), "documents_rank_Score"},
      {sqlite_sql::ScanGreaterSql("Score"), "documents_rank_Score"},
      {sqlite_sql::EqualsSql("Auth.FacebookID"), "documents_equal_Auth.FacebookID"},
      {sqlite_sql::CountAtOrAfterSql("LastLoginTime"), "documents_instant_LastLoginTime"},
      {sqlite_sql::CountLongerThanSql("UnlockedThemes"), "documents_length_UnlockedThemes"},
      {std::string(sqlite_sql::CountAllSql()), "collection_counts"},
      {sqlite_sql::ScanContainsSql("DisplayName"), "sqlite_autoindex_documents_1"},
  };
  for (const Case& c : cases) {
    // SQLite writes USE TEMP B-TREE into a plan when it has to sort rows itself; its absence shows
    // that the index already delivers them in order.
    std::string plan = QueryPlan(backend.Path(), c.sql);
    EXPECT_THAT(plan, HasSubstr(c.index)) << c.sql;
    EXPECT_THAT(plan, testing::Not(HasSubstr("TEMP B-TREE"))) << "no sort step expected for " << c.sql;
  }
}

// A rare part is looked up in the trigram index's table (a short one in its
// copy of the texts), and only its matches are sorted by ID.
TEST_F(SqliteStore, RarePartsAreLookedUpInTheTrigramIndex) {
  // The flag chooses between the two lookups, by trigram and by the copied texts. In both plans
  // the virtual table must come into play and rows must be fetched by integer key, not by a scan
  // of documents.
  for (bool trigram : {true, false}) {
    std::string plan = QueryPlan(backend.Path(), sqlite_sql::SearchedContainsSql("AccountInfo", "DisplayName", trigram));
    EXPECT_THAT(plan, HasSubstr("VIRTUAL TABLE")) << trigram;
    EXPECT_THAT(plan, HasSubstr("INTEGER PRIMARY KEY")) << trigram;
    EXPECT_THAT(plan, testing::Not(HasSubstr("SCAN documents"))) << trigram;
  }
}

// Written in descending ID order, so the file's row order is not the ID
// order: a part held by a few names goes through the index's table, one held
// by more than its sorting cap through the documents in ID order, and both
// give the first IDs, for parts of a trigram or more and for shorter ones.
TEST_F(SqliteStore, CommonAndRarePartsBothGiveTheFirstIds) {
  WriteBatch batch;
  for (int i = 1500; i > 0; --i) {
    // Adding 10000 gives the IDs the same length, P10001 to P11500, so their text order is also
    // their number order.
    std::string id = "P" + std::to_string(10000 + i);
    // Only 7, 507 and 1007 leave a remainder of 7, which makes three Rare names against 1497
    // Player names.
    std::string name = (i % 500 == 7 ? "Rare" : "Player") + std::to_string(i);
    batch.Set("AccountInfo", id, {{"DisplayName", name}});
  }
  ASSERT_EQ(CommitNow(store, queue, std::move(batch)), StoreStatus::Ok);
  struct Case {
    std::string part;
    std::vector<std::string> expected;
  };
  // The limit is 2, so Rare drops its third match, P11007. The part layer15 fits Player15 and then
  // Player150, and r1 fits Player1 and then Player10. The part e1 fits Rare1007 alone, because the
  // other names starting with Rare go on with 7 and 5, and in Player names an r stands before the
  // number.
  const std::vector<Case> cases = {
      {"Rare", {"P10007", "P10507"}},
      {"Player", {"P10001", "P10002"}},
      {"layer15", {"P10015", "P10150"}},
      {"r1499", {"P11499"}},
      {"r1", {"P10001", "P10010"}},
      {"e1", {"P11007"}},
      {"Ra", {"P10007", "P10507"}},
      {"ye", {"P10001", "P10002"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    QueryResult found = QueryNow(store, queue, Query::WhereContains("AccountInfo", "DisplayName", c.part, 2));
    ASSERT_EQ(found.status, StoreStatus::Ok);
    EXPECT_THAT(Ids(found.snapshot), testing::ElementsAreArray(c.expected)) << c.part;
  }
}

// A file from before the kept counts and the trigram index takes both from
// its documents when it is opened.
TEST(SqliteStoreOpen, AnOlderFileCountsAndSearchesItsDocuments) {
  TempDatabase database;
  ASSERT_TRUE(ExecuteSql(database.Path(),
                         "CREATE TABLE documents(collection TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, "
                         "PRIMARY KEY (collection, id));"
                         "INSERT INTO documents VALUES ('AccountInfo', 'QQQQQ', '{\"DisplayName\":\"Oldtimer\"}');"
                         "INSERT INTO documents VALUES ('FriendsList', 'QQQQQ', '{}');"
                         "INSERT INTO documents VALUES ('AccountInfo', 'BBBBB', '{\"DisplayName\":\"Older\"}');"));
  MainThreadQueue queue;
  SqliteStoreOptions options;
  options.path = database.Path();
  options.schema = TestSchema();
  auto store = SqliteDocumentStore::Open(queue, options);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(CountNow(*store, queue, CountQuery::All("AccountInfo")).count, 2);
  EXPECT_EQ(CountNow(*store, queue, CountQuery::All("FriendsList")).count, 1);
  // The part ldtim lies inside Oldtimer but not inside Older, so a single ID shows that the index
  // was filled with the right texts.
  QueryResult found = QueryNow(*store, queue, Query::WhereContains("AccountInfo", "DisplayName", "ldtim", 5));
  EXPECT_THAT(Ids(found.snapshot), testing::ElementsAre("QQQQQ"));
  // Closes the first store before the file is opened again. If the second open added the documents
  // to the kept counts once more, AccountInfo would come out as 4 instead of 2.
  store.reset();
  MainThreadQueue again;
  auto reopened = SqliteDocumentStore::Open(again, options);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(CountNow(*reopened, again, CountQuery::All("AccountInfo")).count, 2) << "filled once, not again";
}

// A field registered as counted on a file that already holds rows is counted
// from those rows, and the counts survive reopening.
TEST_F(SqliteStore, CountedFieldAddedLaterCountsExistingRows) {
  // The rows P100 to P129 are written while LateBoard is not a counted field, with scores running
  // 0, 1, 2, 3 and round again.
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(SetNow(store, queue, "LateBoard", "P" + std::to_string(100 + i), {{"Score", i % 4}}), StoreStatus::Ok);
  }
  // Declared before the store that uses it, so it is destroyed after that store.
  MainThreadQueue otherQueue;
  SqliteStoreOptions options;
  options.path = backend.Path();
  options.schema = TestSchema();
  options.schema.countedFields.push_back({"LateBoard", "Score"});
  auto reopened = SqliteDocumentStore::Open(otherQueue, options);
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(ExecuteSql(backend.Path(), "SELECT 1"));
  CountResult ahead = CountNow(*reopened, otherQueue, CountQuery::Ahead("LateBoard", "Score", 2, "P110"));
  // Scores 3: P103, P107, ... (7 rows); score 2 before P110: P102, P106 (2 rows).
  EXPECT_EQ(ahead.count, 9);
  // P000 ties at score 2 and has a lower ID than P110, so it counts as ahead and 9 becomes 10. The
  // write goes through the reopened store and the count through the first one, whose own schema
  // does not name LateBoard.
  ASSERT_EQ(SetNow(*reopened, otherQueue, "LateBoard", "P000", {{"Score", 2}}), StoreStatus::Ok);
  EXPECT_EQ(CountNow(store, queue, CountQuery::Ahead("LateBoard", "Score", 2, "P110")).count, 10)
      << "the first store now sees the counted field's kept counts";
}

TEST_F(SqliteStore, TwoStoresOnOneFileLoseNoTransactionAppend) {
  MainThreadQueue otherQueue;
  auto other = OpenSqlite(otherQueue, backend.Path());
  DocumentRef list{"FriendsList", "OWNER"};
  // The plan below dereferences the Friends array without a check, so the document must exist with
  // that field before the first transaction runs.
  ASSERT_EQ(SetNow(store, queue, list.collection, list.id, {{"Friends", ValueArray{}}}), StoreStatus::Ok);
  // The list is rebuilt from what the transaction itself read. If a commit went through on a stale
  // read, the other store's append would be overwritten and the final size would fall below 20.
  // Both closures capture by value, since they run after the loop step that made them.
  auto append = [list](std::string id) {
    return [list, id](const std::vector<DocumentSnapshot>& read) {
      ValueArray friends = *read[0].FieldValue("Friends")->If<ValueArray>();
      friends.emplace_back(id);
      return TransactionPlan::Update(list, {{"Friends", friends}});
    };
  };
  int committed = 0;
  for (int i = 0; i < 10; ++i) {
    store.RunTransaction({list}, append("A" + std::to_string(i)),
                         [&](TransactionOutcome o) { committed += o == TransactionOutcome::Committed; });
    other->RunTransaction({list}, append("B" + std::to_string(i)),
                          [&](TransactionOutcome o) { committed += o == TransactionOutcome::Committed; });
  }
  // DrainUntil runs the callbacks of the first queue only. The condition drains the other one as
  // well; without that the second store's ten outcomes would not be counted and the wait would not
  // end at 20.
  ASSERT_TRUE(DrainUntil(queue, [&] {
    otherQueue.Drain();
    return committed == 20;
  }));
  EXPECT_EQ(GetNow(store, queue, list.collection, list.id).snapshot.FieldValue("Friends")->If<ValueArray>()->size(),
            20u);
}

TEST_F(SqliteStore, ListenerSeesACommitOfAnotherConnection) {
  std::vector<Value> seen;
  ListenerHandle handle = store.Listen("FriendsList", "OWNER", [&](StoreStatus status, const DocumentSnapshot& s) {
    // Records the text missing for a status other than Ok, so the list shows both the number of
    // calls and what each one saw.
    seen.push_back(status == StoreStatus::Ok ? s.Data.at("n") : Value("missing"));
  });
  // The first call has to arrive before the insert. Otherwise the listener could start with the
  // document already there, and the expected missing entry would not appear.
  ASSERT_TRUE(DrainUntil(queue, [&] { return seen.size() == 1; }));
  // ExecuteSql uses its own connection, so the store gets no call that tells it of the change and
  // has to find it in the file. The wait of five seconds is wide next to the 50 ms poll interval
  // set by OpenSqlite.
  ASSERT_TRUE(ExecuteSql(backend.Path(),
                         "INSERT INTO documents(collection, id, data) VALUES ('FriendsList', 'OWNER', '{\"n\":1}')"));
  ASSERT_TRUE(DrainUntil(queue, [&] { return seen.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(seen, (std::vector<Value>{"missing", 1}));
}

// A second game process writes; this one's listener hears of it. The child is
// forked before this process opens the file: SQLite connections must never
// cross a fork.
TEST(SqliteStoreProcesses, ListenerSeesAWriteOfAnotherProcess) {
  TempDatabase database;
  // The pipe holds the child back: it blocks on a read until the parent, with its listener
  // running, sends one byte.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    // The exit codes tell the cases apart: 2 when the byte did not come, 1 when the write failed,
    // 0 when it was stored.
    if (::read(go[0], &byte, 1) != 1) ::_exit(2);
    MainThreadQueue childQueue;
    auto writer = OpenSqlite(childQueue, database.Path());
    // The child leaves through _exit, which runs no destructors. A normal return would run the
    // child's copy of the TempDatabase destructor and delete the folder the parent is still using,
    // and would carry on with the test run in a second process.
    std::optional<StoreStatus> status = SetNow(*writer, childQueue, "FriendsList", "OWNER", {{"n", 7}});
    ::_exit(status == StoreStatus::Ok ? 0 : 1);
  }
  MainThreadQueue queue;
  auto store = OpenSqlite(queue, database.Path());
  std::vector<Value> seen;
  ListenerHandle handle = store->Listen("FriendsList", "OWNER", [&](StoreStatus status, const DocumentSnapshot& s) {
    seen.push_back(status == StoreStatus::Ok ? s.Data.at("n") : Value("missing"));
  });
  ASSERT_TRUE(DrainUntil(queue, [&] { return seen.size() == 1; }));
  ASSERT_EQ(::write(go[1], "w", 1), 1);
  // Waiting for the child first and checking its exit code makes a failed write show up as such,
  // not as a listener that heard nothing.
  int exitStatus = 0;
  ::waitpid(child, &exitStatus, 0);
  ::close(go[0]);
  ::close(go[1]);
  ASSERT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
  ASSERT_TRUE(DrainUntil(queue, [&] { return seen.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(seen, (std::vector<Value>{"missing", 7}));
}

// Kills a writer after differing amounts of work, each time on a new file, and then checks the
// file's integrity, its kept counts and the acknowledged writes.
TEST(SqliteStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
  for (int acknowledgements : {1, 40, 300}) {
    TempDatabase database;
    KillRunResult result = RunKilledWriter(database.Path(), acknowledgements);
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.integrityOk);
    EXPECT_TRUE(result.countsAgree);
    // The number asked for is a lower bound, as the writer may get further before it dies. The
    // check on lost writes covers the number actually acknowledged.
    EXPECT_GE(result.acknowledged, acknowledgements);
    EXPECT_EQ(result.lost, 0) << "of " << result.acknowledged << " acknowledged";
  }
}

// A file from before the list of local accounts existed takes it from its
// account documents, so their players can still be found.
TEST(SqliteStoreOpen, AnOlderFileListsItsAccountDocumentsAsLocalAccounts) {
  TempDatabase database;
  ASSERT_TRUE(ExecuteSql(database.Path(),
                         "CREATE TABLE documents(collection TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, "
                         "PRIMARY KEY (collection, id));"
                         "INSERT INTO documents VALUES ('AccountInfo', 'QQQQQ', '{\"DisplayName\":\"OLD\"}');"
                         "INSERT INTO documents VALUES ('FriendsList', 'QQQQQ', '{}');"
                         "INSERT INTO documents VALUES ('AccountInfo', 'BBBBB', '{\"DisplayName\":\"OLDER\"}');"));
  MainThreadQueue queue;
  SqliteStoreOptions options;
  options.path = database.Path();
  options.schema = TestSchema();
  // TestSchema names no account collection, so it is set here; it tells the store which documents
  // stand for accounts.
  options.schema.accountCollection = "AccountInfo";
  auto store = SqliteDocumentStore::Open(queue, options);
  ASSERT_NE(store, nullptr);
  std::vector<std::string> ids;
  // A separate flag is needed because an empty list is also a possible answer and could not be
  // told from no answer yet.
  bool done = false;
  store->ListLocalAccounts([&](StoreStatus, const std::vector<std::string>& found) {
    ids = found;
    done = true;
  });
  ASSERT_TRUE(DrainUntil(queue, [&] { return done; }));
  // The expected order is that of the inserts, not of the IDs. QQQQQ appears once although
  // FriendsList holds a document with the same ID, since that is not the account collection.
  EXPECT_THAT(ids, testing::ElementsAre("QQQQQ", "BBBBB"));
}

TEST(SqliteStoreOpen, UnusableFileIsAnErrorNotACrash) {
  MainThreadQueue queue;
  SqliteStoreOptions options;
  // The parent folder does not exist, so SQLite cannot create the file there either. Open must
  // answer with null and a message.
  options.path = "/nonexistent-folder/documents.db";
  StoreOpenError error;
  EXPECT_EQ(SqliteDocumentStore::Open(queue, options, &error), nullptr);
  EXPECT_FALSE(error.message.empty());

  TempDatabase database;
  options.path = database.Path();
  // Index names such as documents_rank_Score show that a path becomes part of the SQL text. One
  // holding a quote could end a string early and change the statement, so Open must refuse it.
  options.schema.rankedPaths = {"x'); DROP TABLE documents;--"};
  EXPECT_EQ(SqliteDocumentStore::Open(queue, options, &error), nullptr) << "schema paths are checked too";
}

}  // namespace
}  // namespace zr::store_test
