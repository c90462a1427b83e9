/*
 * Runs a reporting store on top of an in-memory one and collects what it reports as failed. The
 * memory store is told to fail its next write or read, the operation goes through the reporting
 * store, and the report callback adds one string of document names to a list. Completions arrive
 * through the main thread queue, so the tests drain it before they look at the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/store/memory_document_store.h"
#include "platform/store/reporting_document_store.h"
#include "store_test_support.h"

namespace zr::store_test {
namespace {

// Each name is followed by a space, the last one too, which is why the expected strings end in
// one.
std::string Names(const std::vector<DocumentRef>& documents) {
  std::string names;
  for (const DocumentRef& document : documents) names += document.collection + "/" + document.id + " ";
  return names;
}

// Every failed write reaches the report, fire-and-forget ones included; the
// caller's completion still hears the status; a missing document is no failure.
TEST(ReportingDocumentStoreTest, ReportsEveryFailedWriteWithItsDocuments) {
  MainThreadQueue queue;
  MemoryDocumentStore memory(queue);
  std::vector<std::string> reports;
  ReportingDocumentStore store(memory, [&](const std::vector<DocumentRef>& documents) {
    reports.push_back(Names(documents));
  });

  // The Set without a completion uses up this one failure, so the SetNow after it can succeed.
  memory.FailNextWrites(1);
  store.Set("AccountInfo", "ABCDE", {{"Coins", 5}});
  ASSERT_EQ(SetNow(store, queue, "AccountInfo", "ABCDE", {{"Coins", 6}}), StoreStatus::Ok);
  // Text that is not UTF-8 is refused by the store itself.
  EXPECT_EQ(SetNow(store, queue, "DailyInfos", "ABCDE", {{"Name", std::string("\xFF")}}), StoreStatus::Failed);
  WriteBatch batch;
  batch.Set("AccountInfo", "ABCDE", {{"Coins", 7}}).Update("FriendsList", "ABCDE", {{"Friends", ValueArray{}}});
  EXPECT_EQ(CommitNow(store, queue, batch), StoreStatus::NotFound) << "an update of a missing document";
  memory.FailNextWrites(1);
  WriteBatch failing;
  failing.Set("AccountInfo", "ABCDE", {}).Set("EasyDailyLeaderboard", "ABCDE", {});
  store.Commit(failing);
  bool updated = false;
  // The failed commit has no completion to wait for. This later update serves as the marker: once
  // its callback has run, the commit's report is expected in the list.
  store.Update("AccountInfo", "ABCDE", {{"Coins", 8}}, [&](StoreStatus) { updated = true; });
  ASSERT_TRUE(DrainUntil(queue, [&] { return updated; }));

  EXPECT_THAT(reports, testing::ElementsAre("AccountInfo/ABCDE ", "DailyInfos/ABCDE ",
                                            "AccountInfo/ABCDE EasyDailyLeaderboard/ABCDE "));
}

TEST(ReportingDocumentStoreTest, AFailedTransactionIsReportedWithTheDocumentsItRead) {
  MainThreadQueue queue;
  MemoryDocumentStore memory(queue);
  std::vector<std::string> reports;
  ReportingDocumentStore store(memory, [&](const std::vector<DocumentRef>& documents) {
    reports.push_back(Names(documents));
  });
  memory.FailNextReads(1);
  std::optional<TransactionOutcome> outcome;
  // The read fails, so the outcome must be Failed even though the plan would abort.
  store.RunTransaction(
      "FriendsList", "FRIND", [](const std::vector<DocumentSnapshot>&) { return TransactionPlan::Abort(); },
      [&](TransactionOutcome result) { outcome = result; });
  ASSERT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, TransactionOutcome::Failed);
  EXPECT_THAT(reports, testing::ElementsAre("FriendsList/FRIND "));
}

}  // namespace
}  // namespace zr::store_test
