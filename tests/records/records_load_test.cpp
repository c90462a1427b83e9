/*
 * Tests how the dailies and challenges services load a player's record, create a missing one, and
 * cope with failed reads and writes. A LoadCase wraps one service behind plain functions, so the
 * same test bodies drive both. RecordsLoadTest combines the cases with both kinds of store, while
 * RecordsFailedLoadTest keeps to the memory store, whose next reads or writes can be made to fail.
 * A typical test seeds a document, starts a load, runs the world until the expected callback, then
 * settles it before checking counts and contents.
 */
#include <functional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "tests/records/records_test_helpers.h"

namespace zr::testing {
namespace {

using Action = std::function<void()>;

// The two records services load the same way; each case drives one of them.
struct LoadCase {
  const char* name;
  const char* collection;
  // Compared whole with what the service creates, so a field added to the stored groups must be
  // added to the builders below as well.
  ValueMap emptyDocument;
  // A document with progress in it, and how to tell it was loaded.
  ValueMap storedDocument;
  // Looks at the service's record in memory, not at the store.
  std::function<bool(const RecordsServices&)> holdsStoredProgress;
  std::function<void(RecordsServices&, Action, Action)> grab;
  // One more finished Easy round (one that sends nothing to a leaderboard),
  // and how many a stored document holds.
  std::function<void(RecordsServices&)> makeProgress;
  std::function<std::size_t(const ValueMap&)> easyProgress;
};

// The tries list of an untouched tally is an empty array, not six zeros.
ValueMap EmptyTally() {
  return {{"Entries", Value(0)}, {"Correct", Value(0)}, {"CorrectByTries", Value(ValueArray{})}};
}

ValueMap EmptyDailyGroup() {
  return {{"CurrentStreak", Value(0)}, {"BestStreak", Value(0)}, {"TotalCorrect", Value(0)},
          {"DailyEntries", Value(ValueArray{})}, {"EarlierEntries", Value(EmptyTally())}};
}

ValueMap EmptyChallengeGroup() {
  return {{"BestScore", Value(0)}, {"FinishedRuns", Value(ValueArray{})}, {"CurrentEntries", Value(ValueArray{})},
          {"EarlierRuns", Value(0)}, {"EarlierCurrentEntries", Value(EmptyTally())}};
}

LoadCase DailiesCase() {
  DailiesInfo stored;
  // Hard carries the progress while Easy stays empty, so the rounds added by makeProgress are
  // counted from zero.
  stored.HardDailyGroup.BestStreak = 5;
  return {"Dailies",
          "DailyInfos",
          {{"EasyDailyGroup", Value(EmptyDailyGroup())},
           {"MediumDailyGroup", Value(EmptyDailyGroup())},
           {"HardDailyGroup", Value(EmptyDailyGroup())}},
          ToMap(stored),
          [](const RecordsServices& s) { return s.dailies->GetDailyGroupByDifficulty(Difficulty::Hard)->BestStreak == 5; },
          [](RecordsServices& s, Action done, Action failed) { s.dailies->GrabPlayerDaily(done, failed); },
          [](RecordsServices& s) { s.dailies->AddDailyEntry("CRANE", 6, false, Difficulty::Easy); },
          [](const ValueMap& document) { return RecordFromMap<DailiesInfo>(document).EasyDailyGroup.DailyEntries.size(); }};
}

LoadCase ChallengesCase() {
  ChallengesInfo stored;
  stored.HardChallengeGroup.BestScore = 5;
  stored.HardChallengeGroup.FinishedRuns = {5};
  return {"Challenges",
          "ChallengeInfos",
          {{"EasyChallengeGroup", Value(EmptyChallengeGroup())},
           {"MediumChallengeGroup", Value(EmptyChallengeGroup())},
           {"HardChallengeGroup", Value(EmptyChallengeGroup())}},
          ToMap(stored),
          [](const RecordsServices& s) { return s.challenges->GetChallengeGroupByDiff(Difficulty::Hard)->BestScore == 5; },
          [](RecordsServices& s, Action done, Action failed) { s.challenges->GrabPlayerChallenges(done, failed); },
          [](RecordsServices& s) { s.challenges->FinishChallenge(Difficulty::Easy); },
          [](const ValueMap& document) {
            // Finishing a run with no words still appends an entry, so two calls of makeProgress
            // give a size of 2.
            return RecordFromMap<ChallengesInfo>(document).EasyChallengeGroup.FinishedRuns.size();
          }};
}

class RecordsLoadTest : public ::testing::TestWithParam<std::tuple<StoreKind, LoadCase>> {
 protected:
  const LoadCase& c = std::get<1>(GetParam());
  RecordsWorld records{std::get<0>(GetParam())};
  ServiceWorld& world = records.world;
  CallCounter grabbed;
  CallCounter failed;

  void Grab() { c.grab(records.services, grabbed.Action(), failed.Action()); }
};

TEST_P(RecordsLoadTest, AStoredDocumentBecomesTheCurrentRecord) {
  ASSERT_EQ(world.Write(c.collection, records.id, c.storedDocument), StoreStatus::Ok);
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));
  // Settling after the first call gives a second, unwanted one time to show up before the count is
  // checked.
  world.Settle();
  EXPECT_EQ(grabbed.calls, 1);
  EXPECT_EQ(failed.calls, 0);
  EXPECT_TRUE(c.holdsStoredProgress(records.services));
}

TEST_P(RecordsLoadTest, AMissingDocumentIsCreatedEmptyBeforeTheActionRuns) {
  // Starts false, so a read that is not answered fails the test too.
  bool existedWhenCalled = false;
  // Called directly instead of through Grab, because the success action itself has to ask the
  // store whether the document is there.
  c.grab(
      records.services,
      [&] {
        ++grabbed.calls;
        // Reads are answered in order, so this one sees what was written before the action.
        world.Device().store->Get(c.collection, records.id,
                                  [&](StoreStatus, const DocumentSnapshot& s) { existedWhenCalled = s.Exists; });
      },
      failed.Action());
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));
  // The read asked for inside the action may still be on its way, and its answer is needed for the
  // next check.
  world.Settle();
  EXPECT_TRUE(existedWhenCalled);
  EXPECT_EQ(grabbed.calls, 1);
  EXPECT_EQ(failed.calls, 0);
  EXPECT_EQ(world.Read(c.collection, records.id).snapshot.Data, c.emptyDocument);
}

INSTANTIATE_TEST_SUITE_P(Services, RecordsLoadTest,
                         ::testing::Combine(BothStores(), ::testing::Values(DailiesCase(), ChallengesCase())),
                         [](const auto& info) {
                           // The store's name alone would repeat for the two services, and
                           // googletest needs unique names, so the case name is added.
                           return StoreKindName({std::get<0>(info.param), info.index}) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Failed reads need the memory backend's fault injection.
class RecordsFailedLoadTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  const LoadCase& c = GetParam();
  RecordsWorld records{StoreKind::Memory};
  ServiceWorld& world = records.world;
  // Dereferenced at once, which relies on the world above being made with StoreKind::Memory.
  MemoryDocumentStore& memory = *world.Memory();
  CallCounter grabbed;
  CallCounter failed;

  void Grab() { c.grab(records.services, grabbed.Action(), failed.Action()); }
};

TEST_P(RecordsFailedLoadTest, AFailedReadOfAMissingDocumentCreatesNothing) {
  // Were this failure taken for a missing document, an empty record would be written, possibly
  // over real progress that just could not be read.
  memory.FailNextReads(1);
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return failed.calls == 1; }));
  world.Settle();
  EXPECT_EQ(grabbed.calls, 0);
  EXPECT_EQ(failed.calls, 1);
  EXPECT_EQ(memory.Peek(c.collection, records.id), nullptr) << "a failed read is not a missing document";
}

TEST_P(RecordsFailedLoadTest, AFailedReloadKeepsTheRecordAndTheDocument) {
  ASSERT_EQ(world.Write(c.collection, records.id, c.storedDocument), StoreStatus::Ok);
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));

  // Set after the first load has finished, so the failure hits the reload.
  memory.FailNextReads(1);
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return failed.calls == 1; }));
  world.Settle();
  EXPECT_EQ(grabbed.calls, 1);
  EXPECT_TRUE(c.holdsStoredProgress(records.services)) << "the record in memory is kept";
  EXPECT_EQ(*memory.Peek(c.collection, records.id), c.storedDocument) << "nothing is written";
}

TEST_P(RecordsFailedLoadTest, AFailedWriteIsTriedAgainWithTheNextChange) {
  ASSERT_EQ(world.Write(c.collection, records.id, c.storedDocument), StoreStatus::Ok);
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 1; }));

  // One failure is for the write of the first change and one for the first retry, so the attempt
  // after those is the one that lands.
  memory.FailNextWrites(2);
  c.makeProgress(records.services);
  world.Settle();
  EXPECT_EQ(*memory.Peek(c.collection, records.id), c.storedDocument) << "the failed write changed nothing";

  // This change comes while the first is still unsaved, so the write that finally succeeds must
  // hold both.
  c.makeProgress(records.services);
  world.engine.RunFor(1.1);  // the first try again fails too
  EXPECT_EQ(*memory.Peek(c.collection, records.id), c.storedDocument);
  // Gives the second retry time to run; the check above has shown that the document was still the
  // old one after the first.
  world.engine.RunFor(2.1);
  const ValueMap& stored = *memory.Peek(c.collection, records.id);
  EXPECT_EQ(c.easyProgress(stored), 2u) << "the second try carries both changes";
  // Reloading makes the last check depend on the stored Hard progress, which the retried write
  // must not have dropped.
  Grab();
  ASSERT_TRUE(world.RunUntil([&] { return grabbed.calls == 2; }));
  EXPECT_TRUE(c.holdsStoredProgress(records.services)) << "and what was loaded";
}

// With a single store kind the case name is already unique.
INSTANTIATE_TEST_SUITE_P(Services, RecordsFailedLoadTest, ::testing::Values(DailiesCase(), ChallengesCase()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::testing
