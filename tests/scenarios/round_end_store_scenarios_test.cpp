// What a round's end leaves in the store: the coins, the record and the
// leaderboard row are one commit, so the store has all of them or none; a
// commit the store fails is tried again until it holds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/store/field_path.h"
#include "platform/store/value_json.h"
#include "shell/info_container.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

// The three parts a round's end must store together. The defaulted comparison covers all of them,
// so one EXPECT_EQ fails if a single part is stored without the others.
struct StoredRound {
  Value coins;
  Value entries;  // the record's trace of the round
  Value row;      // the leaderboard row's value

  friend bool operator==(const StoredRound&, const StoredRound&) = default;
};

// GoogleTest finds this overload by argument lookup and prints the three values when a comparison
// fails; a value that cannot be encoded shows as "?".
void PrintTo(const StoredRound& round, std::ostream* out) {
  auto text = [](const Value& value) { return EncodeValueJson(value).value_or("?"); };
  *out << "coins " << text(round.coins) << ", record " << text(round.entries) << ", row " << text(round.row);
}

// An absent document and an absent field both come back as the text "missing". A snapshot taken
// before a row exists can therefore be compared with a later one like any other, with no null to
// handle.
Value Path(const MemoryDocumentStore& store, const std::string& collection, const std::string& id,
           const std::string& path) {
  const ValueMap* document = store.Peek(collection, id);
  if (document == nullptr) return Value("missing");
  const Value* value = FindPath(*document, path);
  return value != nullptr ? *value : Value("missing");
}

struct RoundCase {
  const char* name;
  RoundType type;
  // The guesses; the last one ends the round.
  std::vector<std::string_view> guesses;
  const char* recordPath;  // in the records document
  const char* rowCollection;
  const char* rowField;
  StoredRound after;  // the coins are the round's pay
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.name; }

class RoundEndStoreScenario : public ::testing::TestWithParam<RoundCase> {
 protected:
  // All three documents are keyed by the account id; only the records collection depends on the
  // round's type. It reads the store and not the services, whose balance in memory can be ahead of
  // it.
  StoredRound Stored() const {
    const RoundCase& c = GetParam();
    const char* records = c.type == RoundType::Daily ? "DailyInfos" : "ChallengeInfos";
    const MemoryDocumentStore& store = *world.store;
    return {Path(store, "AccountInfo", world.accountId, "Coins"), Path(store, records, world.accountId, c.recordPath),
            Path(store, c.rowCollection, world.accountId, c.rowField)};
  }

  // Leaves the board one guess short of the end, so a test can set up the store's behaviour just
  // before the commit it is about. The wait uses EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  GameplayControllerNew& PlayAllButTheLastGuess() {
    const RoundCase& c = GetParam();
    auto& board =
        c.type == RoundType::Daily ? world.OpenDaily(Difficulty::Medium) : world.OpenChallenge(Difficulty::Medium);
    // With six guesses this submits the first five; with a single guess it submits none. Each pass
    // waits for the board to take input again before the next word is typed.
    for (std::size_t i = 0; i + 1 < c.guesses.size(); ++i) {
      world.TypeAndSubmit(c.guesses[i]);
      EXPECT_TRUE(world.RunUntil([&] { return !board.IsInputBlocked(); }));
    }
    return board;
  }

  ScenarioWorld world;
};

TEST_P(RoundEndStoreScenario, TheEndIsOneCommitWithTheCoinsTheRecordAndTheRow) {
  PlayAllButTheLastGuess();
  // Completions are held before the last guess, so a write that waits for the first one to be
  // answered cannot slip in before the checks.
  world.store->HoldCompletions(true);
  world.TypeAndSubmit(GetParam().guesses.back());
  // The balance in memory tells that the round has ended. The half second after it gives a second,
  // separate write time to appear in the held list.
  ASSERT_TRUE(world.RunUntil([&] { return world.services.accounts->GetCoins() > 0; })) << "the round did not end";
  world.RunFor(0.5);
  // What a kill right after the first commit of the end would leave.
  EXPECT_EQ(world.store->HeldDescriptions(), std::vector<std::string>{"Commit"});
  EXPECT_EQ(Stored(), GetParam().after);
  world.store->HoldCompletions(false);
  world.store->ReleaseAll();
}

TEST_P(RoundEndStoreScenario, AFailedEndLeavesNothingAndIsTriedAgainWhileTheHeaderSaysSo) {
  GameplayControllerNew& board = PlayAllButTheLastGuess();
  const StoredRound before = Stored();
  // Starting from zero makes the expected coins the round's pay alone, and makes a balance above
  // zero below a sign that the round has ended.
  ASSERT_EQ(before.coins, Value(0));
  // Set only now, so that the single failure is spent on the end's commit and not on a write of an
  // earlier guess.
  world.store->FailNextWrites(1);
  world.TypeAndSubmit(GetParam().guesses.back());
  ASSERT_TRUE(world.RunUntil([&] { return world.services.accounts->GetCoins() > 0; })) << "the round did not end";
  // The first try again comes 1 s after the failure. At 0.5 s the store must still be unchanged;
  // the further second below passes that try.
  world.RunFor(0.5);
  EXPECT_EQ(Stored(), before);
  GameObject* mark = board.infoContainer->gameObject().FindChild("unsavedMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsActiveInHierarchy()) << "the header says the round is not saved";

  world.RunFor(1);
  EXPECT_EQ(Stored(), GetParam().after);
  EXPECT_FALSE(mark->IsActiveInHierarchy());
}

// In the missed run none of the six guesses is CRANE, so the finished runs hold one score of 0 and
// the row stays at 0. The names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundEndStoreScenario,
                         ::testing::Values(RoundCase{"DailyWon",
                                                     RoundType::Daily,
                                                     {"SLATE", "CRANE"},
                                                     "MediumDailyGroup.BestStreak",
                                                     "MediumDailyLeaderboard",
                                                     "BestStreak",
                                                     {Value(75), Value(1), Value(1)}},
                                           RoundCase{"ChallengeWordSolved",
                                                     RoundType::Challenge,
                                                     {"CRANE"},
                                                     "MediumChallengeGroup.BestScore",
                                                     "MediumChallengeLeaderboard",
                                                     "HighestScore",
                                                     {Value(40), Value(1), Value(1)}},
                                           RoundCase{"ChallengeRunMissed",
                                                     RoundType::Challenge,
                                                     {"SLATE", "TRACE", "NANNY", "LEVEL", "BRINK", "GHOST"},
                                                     "MediumChallengeGroup.FinishedRuns",
                                                     "MediumChallengeLeaderboard",
                                                     "HighestScore",
                                                     {Value(7), Value(ValueArray{0}), Value(0)}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::testing
