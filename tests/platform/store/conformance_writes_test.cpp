/*
 * Checks what the stores in Backends do with writes: batches, transactions, listeners, whole
 * records and hostile names. A call into the store starts the work, and its outcome comes to a
 * callback that runs while the test drains the queue, so the tests wait before they read what a
 * callback captured. A transaction names the documents it reads and passes a function that turns
 * their snapshots into a plan for the store to commit. After refused writes the tests read the
 * documents back to show that nothing landed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance_fixture.h"
#include "platform/store/value_json.h"

namespace zr::store_test {
namespace {

using testing::ElementsAre;

template <class Backend>
class StoreConformanceWrites : public StoreConformance<Backend> {
 public:
  // The result stays empty if no completion arrives before DrainUntil gives up, so a comparison
  // with an expected outcome then fails.
  std::optional<TransactionOutcome> Transact(std::vector<DocumentRef> reads, TransactionFunction function) {
    std::optional<TransactionOutcome> outcome;
    this->Store().RunTransaction(std::move(reads), std::move(function),
                                 [&](TransactionOutcome result) { outcome = result; });
    DrainUntil(this->Queue(), [&] { return outcome.has_value(); });
    return outcome;
  }
};
TYPED_TEST_SUITE(StoreConformanceWrites, Backends, BackendNames);

// Appends {"AccountID": id} to the "Friends" array of the document it reads.
TransactionFunction AppendFriend(DocumentRef list, std::string id) {
  // The store can run this function after AppendFriend has returned, so it captures copies.
  return [list, id](const std::vector<DocumentSnapshot>& read) {
    ValueArray friends;
    // A missing field, or one that is not an array, starts an empty list. For a missing document
    // that still yields an update, which the store answers with NotFound.
    if (const Value* stored = read[0].FieldValue("Friends"); stored != nullptr && stored->If<ValueArray>()) {
      friends = *stored->If<ValueArray>();
    }
    friends.push_back(ValueMap{{"AccountID", id}});
    return TransactionPlan::Update(list, {{"Friends", friends}});
  };
}

TYPED_TEST(StoreConformanceWrites, BatchIsAllOrNothing) {
  ASSERT_EQ(this->Set("EasyDailyLeaderboard", "ABCDE", {{"ThemeID", 1}}), StoreStatus::Ok);
  // The row in "HardDailyLeaderboard" does not exist, and it comes last, so the two good writes
  // before it must not remain.
  WriteBatch missingRow;
  missingRow.Update("EasyDailyLeaderboard", "ABCDE", {{"ThemeID", 4}})
      .Set("AccountInfo", "ABCDE", {{"CurrentTheme", 4}})
      .Update("HardDailyLeaderboard", "ABCDE", {{"ThemeID", 4}});
  EXPECT_EQ(CommitNow(this->Store(), this->Queue(), missingRow), StoreStatus::NotFound);

  WriteBatch tooLarge;
  tooLarge.Update("EasyDailyLeaderboard", "ABCDE", {{"ThemeID", 4}})
      .Set("AccountInfo", "ABCDE", {{"Blob", std::string(kMaxDocumentBytes, 'x')}});
  EXPECT_EQ(CommitNow(this->Store(), this->Queue(), tooLarge), StoreStatus::Failed);

  WriteBatch badName;
  badName.Update("EasyDailyLeaderboard", "ABCDE", {{"ThemeID", 4}}).Set("Account Info", "ABCDE", {});
  EXPECT_EQ(CommitNow(this->Store(), this->Queue(), badName), StoreStatus::Failed);

  // Each of the three failed batches began with a valid change of the theme to 4; the 1 shows that
  // none of them left a part behind.
  EXPECT_EQ(this->Get("EasyDailyLeaderboard", "ABCDE").snapshot.Data, (ValueMap{{"ThemeID", 1}}));
  EXPECT_EQ(this->Get("AccountInfo", "ABCDE").status, StoreStatus::NotFound);

  WriteBatch good;
  // Operations of a batch apply in order and see each other: the update needs the document that
  // the Set before it creates.
  good.Set("AccountInfo", "ABCDE", {{"CurrentTheme", 1}})
      .Update("AccountInfo", "ABCDE", {{"CurrentTheme", 4}})
      .Update("EasyDailyLeaderboard", "ABCDE", {{"ThemeID", 4}});
  ASSERT_EQ(CommitNow(this->Store(), this->Queue(), good), StoreStatus::Ok);
  EXPECT_EQ(this->Get("AccountInfo", "ABCDE").snapshot.Data, (ValueMap{{"CurrentTheme", 4}}));
  EXPECT_EQ(this->Get("EasyDailyLeaderboard", "ABCDE").snapshot.Data, (ValueMap{{"ThemeID", 4}}));
}

TYPED_TEST(StoreConformanceWrites, LocalAccountsAreKeptWithTheirBatchOnceEachInOrder) {
  auto list = [this] {
    std::optional<StoreStatus> status;
    std::vector<std::string> ids;
    this->Store().ListLocalAccounts([&](StoreStatus s, const std::vector<std::string>& found) {
      status = s;
      ids = found;
    });
    DrainUntil(this->Queue(), [&] { return status.has_value(); });
    EXPECT_EQ(status, StoreStatus::Ok);
    return ids;
  };
  EXPECT_TRUE(list().empty());

  WriteBatch first;
  first.Set("AccountInfo", "ZZZZZ", {{"DisplayName", "ZOE"}}).KeepLocalAccount("ZZZZZ");
  ASSERT_EQ(CommitNow(this->Store(), this->Queue(), first), StoreStatus::Ok);
  WriteBatch failed;  // an update of a missing document: nothing of it is kept
  failed.Update("AccountInfo", "MISSN", {{"Coins", 1}}).KeepLocalAccount("MISSN");
  EXPECT_EQ(CommitNow(this->Store(), this->Queue(), failed), StoreStatus::NotFound);
  WriteBatch refused;
  // The Set in this batch is valid by itself; the refused account ID alone must keep it from
  // landing.
  refused.Set("AccountInfo", "BADID", {}).KeepLocalAccount("a/b");
  EXPECT_EQ(CommitNow(this->Store(), this->Queue(), refused), StoreStatus::Failed);
  EXPECT_EQ(this->Get("AccountInfo", "BADID").status, StoreStatus::NotFound) << "the batch fails whole";
  WriteBatch second;
  // ZZZZZ is kept a second time, after AAAAA, but must hold its first place and not appear twice.
  // The IDs run against the alphabet, so a list sorted by ID would be wrong.
  second.Set("AccountInfo", "AAAAA", {{"DisplayName", "ADA"}}).KeepLocalAccount("AAAAA").KeepLocalAccount("ZZZZZ");
  ASSERT_EQ(CommitNow(this->Store(), this->Queue(), second), StoreStatus::Ok);

  EXPECT_EQ(this->Get("AccountInfo", "AAAAA").status, StoreStatus::Ok);
  if (TypeParam::kKeptOnDevice) {
    EXPECT_THAT(list(), ElementsAre("ZZZZZ", "AAAAA")) << "oldest first, each once";
  } else {
    EXPECT_THAT(list(), testing::IsEmpty()) << "a store off the device keeps none";
  }
}

TYPED_TEST(StoreConformanceWrites, ConcurrentTransactionsLoseNoAppend) {
  DocumentRef list{"FriendsList", "OWNER"};
  ASSERT_EQ(this->Set(list.collection, list.id, {{"Friends", ValueArray{}}}), StoreStatus::Ok);
  int committed = 0;
  // The transactions start before the queue is drained, and each writes back the whole array it
  // read plus one entry. If two of them committed from the same state, the later write would erase
  // the other's friend and the size would end below 20.
  for (int i = 0; i < 20; ++i) {
    this->Store().RunTransaction({list}, AppendFriend(list, std::string("F").append(std::to_string(i))), [&](TransactionOutcome outcome) {
      committed += outcome == TransactionOutcome::Committed;
    });
  }
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return committed == 20; }));
  const auto read = this->Get(list.collection, list.id);
  const Value* friends = read.snapshot.FieldValue("Friends");
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(friends->If<ValueArray>()->size(), 20u);
}

// Each transaction reads both documents and writes one from the other: run
// one after the other, the second must see the first's write.
TYPED_TEST(StoreConformanceWrites, TransactionsReadingEachOthersDocumentAreSerialised) {
  DocumentRef a{"Pairs", "A"};
  DocumentRef b{"Pairs", "B"};
  ASSERT_EQ(this->Set("Pairs", "A", {{"n", 0}}), StoreStatus::Ok);
  ASSERT_EQ(this->Set("Pairs", "B", {{"n", 0}}), StoreStatus::Ok);
  // The index "from" points into the list of reads, so with {a, b} the value 1 means b. The field
  // must already hold an integer, which the two Sets above see to.
  auto copyPlusOne = [](DocumentRef target, int from) {
    return [target, from](const std::vector<DocumentSnapshot>& read) {
      std::int64_t n = *read[from].FieldValue("n")->If<std::int64_t>();
      return TransactionPlan::Update(target, {{"n", n + 1}});
    };
  };
  int done = 0;
  // In call order A becomes 0 + 1 = 1 and B then 1 + 1 = 2. If both had read the starting zeros, B
  // would end at 1.
  this->Store().RunTransaction({a, b}, copyPlusOne(a, 1), [&](TransactionOutcome) { ++done; });
  this->Store().RunTransaction({a, b}, copyPlusOne(b, 0), [&](TransactionOutcome) { ++done; });
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return done == 2; }));
  EXPECT_EQ(*this->Get("Pairs", "A").snapshot.FieldValue("n"), Value(1));
  EXPECT_EQ(*this->Get("Pairs", "B").snapshot.FieldValue("n"), Value(2));
}

TYPED_TEST(StoreConformanceWrites, TransactionOutcomes) {
  DocumentRef list{"FriendsList", "OWNER"};
  bool sawMissing = false;
  EXPECT_EQ(this->Transact({list},
                           [&](const std::vector<DocumentSnapshot>& read) {
                             // A missing document still has its entry in the reads, with the ID
                             // asked for, so the function can decide for itself what to do.
                             sawMissing = !read[0].Exists && read[0].Id == "OWNER";
                             return TransactionPlan::Abort();
                           }),
            TransactionOutcome::Aborted);
  EXPECT_TRUE(sawMissing);
  EXPECT_EQ(this->Transact({list}, AppendFriend(list, "F1")), TransactionOutcome::NotFound)
      << "an update inside a transaction needs the document";
  EXPECT_EQ(this->Transact({list}, [&](const std::vector<DocumentSnapshot>&) {
    return TransactionPlan::Set({"FriendsList", "OTHER"}, {{"Friends", ValueArray{}}});
  }),
            TransactionOutcome::Failed)
      << "a transaction writes only what it read";
  EXPECT_EQ(this->Get("FriendsList", "OTHER").status, StoreStatus::NotFound);
  // A Set may create the document that was read as missing, which lets the append below succeed
  // where it gave NotFound before.
  EXPECT_EQ(this->Transact({list}, [&](const std::vector<DocumentSnapshot>&) {
    return TransactionPlan::Set(list, {{"Friends", ValueArray{}}});
  }),
            TransactionOutcome::Committed);
  EXPECT_EQ(this->Transact({list}, AppendFriend(list, "F1")), TransactionOutcome::Committed);
  EXPECT_EQ(this->Get("FriendsList", "OWNER").snapshot.Data,
            (ValueMap{{"Friends", ValueArray{ValueMap{{"AccountID", "F1"}}}}}));

  // If the broken read passed for a missing document, this append would end as NotFound; Failed
  // shows the difference.
  this->TheBackend().BreakNextRead("FriendsList", "OWNER");
  EXPECT_EQ(this->Transact({list}, AppendFriend(list, "F2")), TransactionOutcome::Failed);
}

struct Recorded {
  StoreStatus status;
  DocumentSnapshot snapshot;
};

TYPED_TEST(StoreConformanceWrites, ListenerGetsTheDocumentAtOnceThenEachChangeUntilStopped) {
  std::vector<Recorded> seen;
  ListenerHandle handle = this->Store().Listen(
      "FriendsList", "OWNER", [&](StoreStatus status, const DocumentSnapshot& snapshot) {
        seen.push_back({status, snapshot});
      });
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].status, StoreStatus::NotFound);

  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(this->Set("FriendsList", "OWNER", {{"n", i}}), StoreStatus::Ok);
    // Waiting after each Set keeps the changes apart, so each gives one call; the extra one in the
    // count is the first report of the missing document.
    ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return seen.size() == static_cast<std::size_t>(i) + 1; }));
  }
  ASSERT_EQ(this->Set("FriendsList", "OTHER", {{"n", 9}}), StoreStatus::Ok);
  std::vector<Value> values;
  for (std::size_t i = 1; i < seen.size(); ++i) values.push_back(seen[i].snapshot.Data.at("n"));
  EXPECT_THAT(values, ElementsAre(Value(1), Value(2), Value(3)));
  EXPECT_EQ(seen.back().status, StoreStatus::Ok);

  // A change already on its way when the listener stops is not delivered.
  this->Store().Set("FriendsList", "OWNER", {{"n", 4}});
  // The Set above has not been waited for, so its report can still be pending when the listener
  // stops. The next Set and twenty drains give it time to come through; the size stays 4, the
  // first report and three changes.
  handle.Stop();
  ASSERT_EQ(this->Set("FriendsList", "OWNER", {{"n", 5}}), StoreStatus::Ok);
  for (int i = 0; i < 20; ++i) this->Queue().Drain();
  EXPECT_EQ(seen.size(), 4u);
}

TYPED_TEST(StoreConformanceWrites, DestroyingTheHandleStopsTheListener) {
  int calls = 0;
  {
    ListenerHandle handle =
        this->Store().Listen("FriendsList", "OWNER", [&](StoreStatus, const DocumentSnapshot&) { ++calls; });
    // The move hands over the subscription: the old handle is inactive, yet the first report still
    // arrives because the new one lives. Leaving the block destroys it, and the Set after that
    // goes unreported.
    ListenerHandle moved = std::move(handle);
    EXPECT_FALSE(handle.Active());
    ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return calls == 1; }));
  }
  ASSERT_EQ(this->Set("FriendsList", "OWNER", {{"n", 1}}), StoreStatus::Ok);
  for (int i = 0; i < 20; ++i) this->Queue().Drain();
  EXPECT_EQ(calls, 1);
}

TYPED_TEST(StoreConformanceWrites, ListenerReportsAFailedReadAsFailed) {
  ASSERT_EQ(this->Set("FriendsList", "OWNER", {{"n", 1}}), StoreStatus::Ok);
  // This must come before Listen, whose first report depends on a read of the document.
  this->TheBackend().BreakNextRead("FriendsList", "OWNER");
  std::optional<StoreStatus> first;
  // The value_or keeps the first status, so later calls cannot cover it up.
  ListenerHandle handle = this->Store().Listen(
      "FriendsList", "OWNER", [&](StoreStatus status, const DocumentSnapshot&) { first = first.value_or(status); });
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return first.has_value(); }));
  EXPECT_EQ(first, StoreStatus::Failed);
}

TYPED_TEST(StoreConformanceWrites, OversizedOrTooDeepDocumentsAreRefusedWhole) {
  ValueMap original{{"Coins", 5}};
  ASSERT_EQ(this->Set("AccountInfo", "ABCDE", original), StoreStatus::Ok);
  // The outer map counts as a level: twenty rounds of wrapping give 21 levels, which is refused,
  // and nineteen give 20, which is still accepted.
  ValueMap deep{{"leaf", 1}};
  for (int i = 1; i < 21; ++i) deep = ValueMap{{"next", Value(std::move(deep))}};  // 21 levels
  ValueMap deepest{{"leaf", 1}};
  for (int i = 1; i < 20; ++i) deepest = ValueMap{{"next", Value(std::move(deepest))}};  // 20 levels

  EXPECT_EQ(this->Set("AccountInfo", "ABCDE", {{"Blob", std::string(kMaxDocumentBytes, 'x')}}), StoreStatus::Failed);
  EXPECT_EQ(this->Set("AccountInfo", "ABCDE", deep), StoreStatus::Failed);
  EXPECT_EQ(this->Set("AccountInfo", "ABCDE", {{"Name", "\xc3\x28"}}), StoreStatus::Failed);
  EXPECT_EQ(this->Update("AccountInfo", "ABCDE", {{"Blob", std::string(kMaxDocumentBytes, 'x')}}),
            StoreStatus::Failed);
  EXPECT_EQ(this->Get("AccountInfo", "ABCDE").snapshot.Data, original) << "nothing of a refused write lands";

  ASSERT_EQ(this->Set("AccountInfo", "DEEP1", deepest), StoreStatus::Ok);
  EXPECT_EQ(this->Get("AccountInfo", "DEEP1").snapshot.Data, deepest);
  // Twenty bytes below the limit leave room for the field name and the rest of the document, so
  // the limit is tested from the inside too.
  ASSERT_EQ(this->Set("AccountInfo", "BIG01", {{"Blob", std::string(kMaxDocumentBytes - 20, 'x')}}),
            StoreStatus::Ok);
}

struct DiaryLine {
  std::string Word;
  UtcTime Written{};
  static constexpr auto Fields() {
    return std::tuple{Field("Word", &DiaryLine::Word), Field("Written", &DiaryLine::Written)};
  }
};

struct Diary {
  std::string Owner;
  std::vector<DiaryLine> Lines;
  std::map<std::string, std::int32_t> Tally;
  static constexpr auto Fields() {
    return std::tuple{Field("Owner", &Diary::Owner), Field("Lines", &Diary::Lines), Field("Tally", &Diary::Tally)};
  }
};

// A record given whole is stored as its map would be, in call order with the
// other operations, and refused whole when it cannot be stored.
TYPED_TEST(StoreConformanceWrites, SetRecordStoresTheRecordAsItsMap) {
  // The "$a" key checks that a name starting with a dollar sign comes back unchanged.
  Diary diary{"ABCDE", {{"CRANE", UtcTime(std::chrono::microseconds(5))}, {"SLATE", {}}}, {{"$a", 1}, {"b", 2}}};
  ValueMap original{{"Coins", 5}};
  ASSERT_EQ(this->Set("AccountInfo", "ABCDE", original), StoreStatus::Ok);

  std::vector<std::string> events;
  std::optional<StoreStatus> stored;
  this->Store().SetRecord("AccountInfo", "ABCDE", RecordDocument(diary), [&](StoreStatus status) {
    events.push_back("set");
    stored = status;
  });
  diary.Owner = "changed after the call";  // the store holds its own copy
  GetResult read;
  this->Store().Get("AccountInfo", "ABCDE", [&](StoreStatus status, const DocumentSnapshot& snapshot) {
    events.push_back("get");
    read = {status, snapshot};
  });
  // Waiting for the Get is enough, as results follow call order and the record was set first; the
  // events confirm it.
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return read.status.has_value(); }));
  EXPECT_EQ(stored, StoreStatus::Ok);
  EXPECT_EQ(events, (std::vector<std::string>{"set", "get"}));
  // The owner is put back to what it was at the call, so that ToMap gives the expected document.
  // The old "Coins" field must be gone too, as the record replaces the whole document.
  diary.Owner = "ABCDE";
  EXPECT_EQ(read.snapshot.Data, ToMap(diary));

  Diary unstorable = diary;
  // The bad text sits in the second line, so the check must reach into nested records.
  unstorable.Lines[1].Word = "\xc3\x28";
  std::optional<StoreStatus> refused;
  this->Store().SetRecord("AccountInfo", "ABCDE", RecordDocument(unstorable), [&](StoreStatus status) { refused = status; });
  this->Store().SetRecord("Account Info", "ABCDE", RecordDocument(diary), [&](StoreStatus status) { stored = status; });
  // The variable "stored" still holds Ok from the first record, so the wait has to look for a
  // change and not for a value being present.
  ASSERT_TRUE(DrainUntil(this->Queue(), [&] { return refused.has_value() && stored != StoreStatus::Ok; }));
  EXPECT_EQ(refused, StoreStatus::Failed);
  EXPECT_EQ(stored, StoreStatus::Failed) << "a refused collection name";
  EXPECT_EQ(this->Get("AccountInfo", "ABCDE").snapshot.Data, ToMap(diary)) << "nothing of a refused record lands";
}

// The flag validId is about use as a document ID; as a collection or a field path each name must
// be refused.
struct HostileName {
  std::string text;
  bool validId;
};

const std::vector<HostileName>& HostileNames() {
  // IDs may hold quotes, dots, spaces and even a zero byte, but the entries with a slash, the bare
  // ".." and the one of 257 characters are refused. The last entry gives its length, 3 + 1 + 4 =
  // 8, since the text would otherwise end at the zero byte.
  static const std::vector<HostileName> names = {
      {"x'); DROP TABLE documents;--", true},
      {"a.b\"c", true},
      {"Robert'); --", true},
      {"\xce\xb1\xce\xb2", true},
      {"../", false},
      {"a/b", false},
      {"..", false},
      {"", false},
      {std::string(257, 'x'), false},
      {"\xff\xfe", false},
      {std::string("nul\0byte", 8), true},
  };
  return names;
}

// Hostile document IDs are either refused or stored exactly as given; hostile
// collections and field paths are refused; and the store keeps working.
TYPED_TEST(StoreConformanceWrites, HostileNamesNeverReachStorageAsCode) {
  ASSERT_EQ(this->Set("AccountInfo", "SAFE1", {{"Coins", 1}}), StoreStatus::Ok);
  for (const HostileName& name : HostileNames()) {
    SCOPED_TRACE(testing::PrintToString(name.text));
    StoreStatus expected = name.validId ? StoreStatus::Ok : StoreStatus::Failed;
    EXPECT_EQ(this->Set("AccountInfo", name.text, {{"Coins", 2}}), expected);
    GetResult read = this->Get("AccountInfo", name.text);
    EXPECT_EQ(read.status, expected);
    // An accepted ID must come back byte for byte and match itself alone; a quote taken as the end
    // of a string in a query would break this.
    if (name.validId) {
      EXPECT_EQ(read.snapshot.Id, name.text);
      EXPECT_EQ(this->Run(Query::WhereIdEquals("AccountInfo", name.text)).snapshot.Count(), 1u);
    }
    EXPECT_EQ(this->Set(name.text, "SAFE1", {{"Coins", 3}}), StoreStatus::Failed);
    EXPECT_EQ(this->Get(name.text, "SAFE1").status, StoreStatus::Failed);
    EXPECT_EQ(this->Run(Query::All(name.text)).status, StoreStatus::Failed);
    EXPECT_EQ(this->Update("AccountInfo", "SAFE1", {{name.text, 4}}), StoreStatus::Failed);
    EXPECT_EQ(this->Run(Query::WhereEquals("AccountInfo", name.text, 1)).status, StoreStatus::Failed);
    EXPECT_EQ(this->Run(Query::TopDescending("AccountInfo", name.text)).status, StoreStatus::Failed);
    EXPECT_EQ(this->Count(CountQuery::Greater("AccountInfo", name.text, 0)).status, StoreStatus::Failed);
  }
  EXPECT_EQ(this->Get("AccountInfo", "SAFE1").snapshot.Data, (ValueMap{{"Coins", 1}}));
  QueryResult all = this->Run(Query::All("AccountInfo"));
  ASSERT_EQ(all.status, StoreStatus::Ok);
  EXPECT_EQ(all.snapshot.Count(), 6u) << "the five accepted hostile IDs and SAFE1";
}

}  // namespace
}  // namespace zr::store_test
