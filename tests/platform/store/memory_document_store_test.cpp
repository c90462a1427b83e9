// What only the memory store offers: its fault injection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_test_support.h"

namespace zr::store_test {
namespace {

using testing::ElementsAre;

class MemoryStoreFaults : public testing::Test {
 protected:
  // Declared before the store, which is built on it, so it is constructed first and destroyed
  // last. Each test gets a fresh pair, and no injected fault carries over.
  MainThreadQueue queue;
  MemoryDocumentStore store{queue};
};

TEST_F(MemoryStoreFaults, FailedWritesChangeNothingAndFailedReadsAreNotMissing) {
  // The Set uses up the first failure and the batch commit the second, so both ways of writing are
  // covered.
  store.FailNextWrites(2);
  EXPECT_EQ(SetNow(store, queue, "AccountInfo", "ABCDE", {{"Coins", 1}}), StoreStatus::Failed);
  WriteBatch batch;
  batch.Set("AccountInfo", "ABCDE", {{"Coins", 2}});
  EXPECT_EQ(CommitNow(store, queue, batch), StoreStatus::Failed);
  EXPECT_EQ(store.Peek("AccountInfo", "ABCDE"), nullptr);
  EXPECT_EQ(SetNow(store, queue, "AccountInfo", "ABCDE", {{"Coins", 3}}), StoreStatus::Ok) << "only the next two fail";

  // The second read asks for a document that does not exist: it must report Failed too, since a
  // caller could otherwise take a fault for a missing document.
  store.FailNextReads(3);
  EXPECT_EQ(GetNow(store, queue, "AccountInfo", "ABCDE").status, StoreStatus::Failed);
  EXPECT_EQ(GetNow(store, queue, "AccountInfo", "NOONE").status, StoreStatus::Failed);
  EXPECT_EQ(QueryNow(store, queue, Query::All("AccountInfo")).status, StoreStatus::Failed);
  EXPECT_EQ(GetNow(store, queue, "AccountInfo", "ABCDE").status, StoreStatus::Ok);
}

TEST_F(MemoryStoreFaults, HeldCompletionsAreReleasedInTheChosenOrder) {
  store.HoldCompletions(true);
  std::vector<std::string> order;
  store.Set("AccountInfo", "ABCDE", {{"Coins", 1}}, [&](StoreStatus) { order.push_back("set"); });
  store.Get("AccountInfo", "ABCDE", [&](StoreStatus, const DocumentSnapshot&) { order.push_back("get"); });
  store.RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot&) { order.push_back("query"); });
  EXPECT_THAT(store.HeldDescriptions(),
              ElementsAre("Set AccountInfo/ABCDE", "Get AccountInfo/ABCDE", "Query AccountInfo "));
  queue.Drain();
  EXPECT_TRUE(order.empty());

  // The numbers are positions in the held list: 2 is the query and 0 the Set, so the Get at 1
  // stays held. Released callbacks still need a Drain to run.
  store.ReleaseHeld({2, 0});
  queue.Drain();
  EXPECT_THAT(order, ElementsAre("query", "set"));
  EXPECT_EQ(store.HeldCount(), 1u);
  store.ReleaseAll();
  queue.Drain();
  EXPECT_THAT(order, ElementsAre("query", "set", "get"));
}

TEST_F(MemoryStoreFaults, ConflictsRerunTheTransactionUpToTheBound) {
  ASSERT_EQ(SetNow(store, queue, "FriendsList", "OWNER", {{"n", 0}}), StoreStatus::Ok);
  DocumentRef list{"FriendsList", "OWNER"};
  int runs = 0;
  auto increment = [&](const std::vector<DocumentSnapshot>& read) {
    ++runs;
    // Adds to the value just read, so n counts commits while `runs` counts attempts. An attempt
    // that met a conflict must leave n as it was.
    return TransactionPlan::Update(list, {{"n", *read[0].FieldValue("n")->If<std::int64_t>() + 1}});
  };
  std::optional<TransactionOutcome> outcome;
  // One conflict fewer than the bound, so the last permitted attempt commits.
  store.ConflictNextTransactionCommits(kMaxTransactionAttempts - 1);
  store.RunTransaction({list}, increment, [&](TransactionOutcome result) { outcome = result; });
  ASSERT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, TransactionOutcome::Committed);
  EXPECT_EQ(runs, kMaxTransactionAttempts);

  runs = 0;
  outcome.reset();
  // Now the last attempt conflicts as well, and the outcome is Failed without a further run.
  store.ConflictNextTransactionCommits(kMaxTransactionAttempts);
  store.RunTransaction({list}, increment, [&](TransactionOutcome result) { outcome = result; });
  ASSERT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, TransactionOutcome::Failed);
  EXPECT_EQ(runs, kMaxTransactionAttempts);
  EXPECT_EQ(store.Peek("FriendsList", "OWNER")->at("n"), Value(1)) << "only the first transaction committed";
}

}  // namespace
}  // namespace zr::store_test
