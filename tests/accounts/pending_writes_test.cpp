/*
 * Runs the write-back service against an in-memory store that can be told to fail writes or hold
 * back their answers. A test queues writes through WriteBack or WriteBackDocument, lets engine
 * frames pass, then compares what the store holds with what the service reports as unsaved.
 * Together the tests pin down the order of commits, the wait between tries, the grouping of writes
 * in a scope, and what is left over at shutdown. Time is the engine's own, so waits of many
 * seconds cost few real ones.
 */
#include "accounts/pending_writes_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using testing::ServiceWorld;
using testing::StoreKind;

// GoogleTest builds a new fixture for each test, so planned failures, held answers and stored
// documents do not leak from one test to the next. Within a test they do carry over from step to
// step.
class PendingWritesTest : public ::testing::Test {
 protected:
  PendingWritesUtility& Writes() { return *world.Device().pendingWrites; }
  MemoryDocumentStore& Memory() { return *world.Memory(); }
  // The stored field; null when the document or the field is missing.
  Value Field(const std::string& collection, const std::string& id, const std::string& field) {
    const ValueMap* document = Memory().Peek(collection, id);
    if (document == nullptr) return Value();
    auto found = document->find(field);
    return found == document->end() ? Value() : found->second;
  }

  ServiceWorld world{StoreKind::Memory};
};

TEST_F(PendingWritesTest, AFailedCommitIsTriedAgainAfterABackOffThatDoublesUpToHalfAMinute) {
  struct Case {
    int failures;
    // One entry per failure. With seven failures the waits double from 1 to 16, and the sixth,
    // which would be 32, is cut to 30 and stays there.
    std::vector<double> waits;  // seconds from each failed answer to the next try
  };
  const Case cases[] = {
      {1, {1}},
      {4, {1, 2, 4, 8}},
      {7, {1, 2, 4, 8, 16, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.failures) + " failures");
    Memory().FailNextWrites(c.failures);
    const double start = world.engine.RealTime();
    // The number of failures doubles as the stored value. It differs in each case (1, 4, 7), so
    // the loop below cannot mistake the document left by the previous case for this one's write.
    WriteBackDocument("DailyInfos", "ABCDE", {{"Failures", c.failures}});
    // When each answer came: the failed ones, then the one that stored it.
    std::vector<double> answers;
    int failed = 0;
    bool stored = false;
    // The limit only ends the loop when the write is never stored. The longest case waits
    // 1+2+4+8+16+30+30 = 91 seconds, well inside 200.
    while (!stored && world.engine.RealTime() - start < 200) {
      world.engine.Step();
      stored = Field("DailyInfos", "ABCDE", "Failures") == Value(c.failures);
      // An answer shows up as a change in the count of failed commits or as the value appearing in
      // the store. Both are tested in one condition, so a frame where both happen adds one entry.
      if (Writes().FailedCommits() != failed || stored) answers.push_back(world.engine.RealTime());
      failed = Writes().FailedCommits();
      EXPECT_EQ(Writes().HasUnsavedProgress(), failed > 0);
    }
    // Has to stop the test on a mismatch, because the loop below reads answers[i + 1]. One failure
    // gives two answers and one wait between them.
    ASSERT_EQ(answers.size(), c.waits.size() + 1);
    for (std::size_t i = 0; i < c.waits.size(); ++i) {
      // A try runs on the first frame after its wait; its answer one frame later.
      EXPECT_NEAR(answers[i + 1] - answers[i], c.waits[i], 0.05) << "try again " << i + 1;
    }
    EXPECT_EQ(Field("DailyInfos", "ABCDE", "Failures"), Value(c.failures));
    // The loop ends as soon as the store shows the value, so one more frame is run before the
    // service has to report itself idle.
    world.engine.Step();
    EXPECT_FALSE(Writes().HasUnsavedProgress());
    EXPECT_TRUE(Writes().Idle());
  }
}

TEST_F(PendingWritesTest, NothingOvertakesACommitThatFailedOrIsOnItsWay) {
  // A round's end and the theme bought after it: the second carries the
  // coins of the first, so it must never be stored without the first.
  Memory().FailNextWrites(1);
  WriteBatch roundEnd;
  roundEnd.Set("AccountInfo", "ABCDE", {{"Coins", 10}}).Set("DailyInfos", "ABCDE", {{"Entries", 1}});
  WriteBack(std::move(roundEnd));
  world.Settle();
  WriteBatch purchase;
  purchase.Set("AccountInfo", "ABCDE", {{"Coins", 4}, {"Theme", 2}});
  WriteBack(std::move(purchase));
  world.Settle();
  // The one planned failure was used up by the round's end. A purchase sent ahead of it would have
  // succeeded and be visible here, so the missing document shows that it waited.
  EXPECT_EQ(Memory().Peek("AccountInfo", "ABCDE"), nullptr);
  EXPECT_EQ(Memory().Peek("DailyInfos", "ABCDE"), nullptr);
  EXPECT_TRUE(Writes().HasUnsavedProgress());

  // Just past the one-second wait that follows a first failure.
  world.engine.RunFor(1.1);
  ASSERT_NE(Memory().Peek("AccountInfo", "ABCDE"), nullptr);
  EXPECT_EQ(*Memory().Peek("AccountInfo", "ABCDE"), (ValueMap{{"Coins", 4}, {"Theme", 2}}));
  EXPECT_EQ(Field("DailyInfos", "ABCDE", "Entries"), Value(1));
  EXPECT_FALSE(Writes().HasUnsavedProgress());

  // While a commit has not been answered, the next one waits for it.
  Memory().HoldCompletions(true);
  WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 30}});
  WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 31}});
  // The store has applied the first write although its answer is held. Coins at 30 and a single
  // held answer show that the second write has not been sent.
  EXPECT_EQ(Field("AccountInfo", "ABCDE", "Coins"), Value(30));
  EXPECT_EQ(Memory().HeldCount(), 1u);
  // Holding is switched off before the release so that the answer to the second commit, which goes
  // out after the first is answered, is not held as well.
  Memory().HoldCompletions(false);
  Memory().ReleaseAll();
  world.Settle();
  EXPECT_EQ(Field("AccountInfo", "ABCDE", "Coins"), Value(31));
}

TEST_F(PendingWritesTest, AnUpdateOfAMissingDocumentIsDroppedAndTheRestIsStored) {
  LogCapture log;
  WriteBatch batch;
  batch.Set("DailyInfos", "ABCDE", {{"Entries", 1}}).Update("HardDailyLeaderboard", "ABCDE", {{"BestStreak", 3}});
  bool answered = false;
  // The callback has to run even though part of the batch is dropped, so being answered does not
  // mean that every write was stored.
  WriteBack(std::move(batch), [&] { answered = true; });
  world.Settle();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Field("DailyInfos", "ABCDE", "Entries"), Value(1));
  EXPECT_EQ(Memory().Peek("HardDailyLeaderboard", "ABCDE"), nullptr);
  EXPECT_FALSE(Writes().HasUnsavedProgress());
  EXPECT_TRUE(log.Contains("Dropped the field updates of HardDailyLeaderboard/ABCDE"));
}

TEST_F(PendingWritesTest, WritesInABatchScopeAreOneCommit) {
  Memory().HoldCompletions(true);
  {
    // The scope sends its writes from its destructor, so the inner braces decide when the commit
    // leaves.
    PendingWritesUtility::BatchScope together;
    WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 10}});
    WriteBackDocument("DailyInfos", "ABCDE", {{"Entries", 1}});
    EXPECT_EQ(Memory().Peek("AccountInfo", "ABCDE"), nullptr) << "sent when the scope ends";
  }
  EXPECT_EQ(Memory().HeldDescriptions(), std::vector<std::string>{"Commit"});
  Memory().HoldCompletions(false);
  Memory().ReleaseAll();

  // All or none: a failed scope stores neither write.
  Memory().FailNextWrites(1);
  {
    PendingWritesUtility::BatchScope together;
    WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 20}});
    WriteBackDocument("DailyInfos", "ABCDE", {{"Entries", 2}});
  }
  world.Settle();
  // Still the values of the first scope: the failed commit is waiting for its next try, and
  // neither 20 nor 2 has slipped through alone.
  EXPECT_EQ(Field("AccountInfo", "ABCDE", "Coins"), Value(10));
  EXPECT_EQ(Field("DailyInfos", "ABCDE", "Entries"), Value(1));
}

TEST_F(PendingWritesTest, ARefusedWriteBackTakesTheWritesOfItsScopeWithIt) {
  bool answered = false;
  {
    PendingWritesUtility::BatchScope roundEnd;
    WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 75}}, [&] { answered = true; });
    // The refusal comes after the coins were queued and still takes them along, because both
    // belong to the same open scope.
    Writes().RefuseWriteBack("DailyInfos/ABCDE");
  }
  world.Settle();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Memory().Peek("AccountInfo", "ABCDE"), nullptr) << "no coins without their record";
  EXPECT_TRUE(Writes().HasUnsavedProgress());

  // Outside a scope only the refused write-back is missing.
  WriteBackDocument("AccountInfo", "ABCDE", {{"Coins", 80}});
  world.Settle();
  EXPECT_EQ(Field("AccountInfo", "ABCDE", "Coins"), Value(80));
  // A later successful write does not clear the flag, since the refused one is never stored.
  EXPECT_TRUE(Writes().HasUnsavedProgress()) << "for the rest of the run";
}

TEST_F(PendingWritesTest, WhatIsNotStoredYetGoesToTheStoreWhenTheGameCloses) {
  Memory().FailNextWrites(1);
  WriteBackDocument("DailyInfos", "ABCDE", {{"Entries", 1}});
  world.Settle();
  ASSERT_EQ(Memory().Peek("DailyInfos", "ABCDE"), nullptr);
  // The program's shutdown destroys the services before the store closes.
  Destroy(*world.Device().object);
  // A single frame is far shorter than the one-second wait after a failure, so the document can
  // only be there if the shutdown sent it without waiting.
  world.engine.Step();
  ASSERT_NE(Memory().Peek("DailyInfos", "ABCDE"), nullptr);
  EXPECT_EQ(Field("DailyInfos", "ABCDE", "Entries"), Value(1));
}

}  // namespace
}  // namespace zr
