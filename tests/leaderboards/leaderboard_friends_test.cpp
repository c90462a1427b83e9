/*
 * Checks how a friends leaderboard is put together from one query per friend plus one for the
 * player. A case stores a friends list and score rows, holds the answers back in the memory store,
 * and releases them in a chosen order. The recording screen's log then shows whether a list came
 * through and in which order. The cases run on both the daily and the challenge board, and a
 * separate test destroys the screen while the answers are still held.
 */
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/friends_list.h"
#include "tests/leaderboards/leaderboard_test_helpers.h"

namespace zr::testing {
namespace {

// The signed-in player's ID, also used as the key of the friends list document.
constexpr const char* kPlayer = "MMMMM";

// The friends view of the Medium board. The answers are held and released in
// `arrival` order (positions in the order the queries went out: the friends
// in list order, then the player). `shown` is the IDs the screen lists, in
// order; nullopt when the screen must be told nothing.
struct FriendsCase {
  const char* name;
  std::vector<std::string> friends;
  std::vector<StoredRow> rows;
  // Must name each held answer once, so its length is the number of friends plus one.
  std::vector<std::size_t> arrival;
  // The first query is the first friend's, so position 0 in `arrival` is the one that fails.
  bool firstQueryFails;
  std::optional<std::vector<std::string>> shown;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// FriendsCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const FriendsCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardFriendsTest : public ::testing::TestWithParam<std::tuple<BoardKind, FriendsCase>> {
 protected:
  // Writes the list as a document and listens until the friends utility reports the same IDs in
  // the same order. That order becomes the query order, which `arrival` counts on. ASSERT_TRUE
  // needs a function returning void.
  void SetFriends(const std::vector<std::string>& ids) {
    FriendsList list;
    for (const std::string& id : ids) list.Friends.push_back({id, "Friend " + id});
    records.world.Write("FriendsList", kPlayer, ToMap(list));
    FriendsListUtility& friends = *records.device.friends;
    friends.StartListening();
    ASSERT_TRUE(records.world.RunUntil([&] { return friends.GetFriendIDs() == ids; }));
    friends.StopListening();
  }

  template <class Entry>
  void Check() {
    const FriendsCase& c = std::get<1>(GetParam());
    SetFriends(c.friends);
    // Written before the failure is armed and the answers are held, so neither touches the setup.
    WriteRows<Entry>(records.world, Difficulty::Medium, c.rows);
    // The same IDs far ahead on another board must not leak in.
    WriteRows<Entry>(records.world, Difficulty::Hard, {{kPlayer, 90}});
    ScreenLog<Entry> log;
    RecordingScreen<Entry>& screen = AddScreen(records.world, log);

    // Holding starts just before the request and stops just after it. Switching it off does not
    // deliver what is already held; those answers wait for ReleaseHeld.
    memory.HoldCompletions(true);
    // Armed after the setup and for a single read, so it hits the first friend's query and leaves
    // the others to succeed.
    if (c.firstQueryFails) memory.FailNextReads(1);
    Board<Entry>::Service(records.services).GetFriendsLeaderboard(Difficulty::Medium, MakeHandle(screen));
    memory.HoldCompletions(false);
    // Stops the test here if the count is off, since the positions in `arrival` would then point
    // at the wrong answers or at none.
    ASSERT_EQ(memory.HeldDescriptions().size(), c.friends.size() + 1) << c.name << ": one query per ID";
    memory.ReleaseHeld(c.arrival);
    records.world.Settle();

    // Nothing at all is different from an empty list: a failed query must not produce a load, not
    // even one with the remaining rows. The return also keeps the code below from reading an empty
    // optional.
    if (!c.shown) {
      EXPECT_TRUE(log.loads.empty()) << c.name << ": expected nothing, got " << log.loads.size() << " lists";
      return;
    }
    // Exactly one load, so the screen is not sent a partial list as the answers come in.
    ASSERT_EQ(log.loads.size(), 1u) << c.name;
    std::vector<std::string> ids;
    // A display name is a prefix of seven characters followed by the ID; substr cuts the prefix
    // off, and would throw on a shorter name.
    for (const Entry& row : log.loads[0].rows) ids.push_back(row.DisplayName.substr(7));
    EXPECT_EQ(ids, *c.shown) << c.name;
    EXPECT_EQ(log.loads[0].diff, Difficulty::Medium) << c.name;
  }

  // Must come before the reference below, which points into it. The memory store is required,
  // because holding and failing reads are done through it.
  RecordsWorld records{StoreKind::Memory, kPlayer};
  MemoryDocumentStore& memory = *records.world.Memory();
};

TEST_P(LeaderboardFriendsTest, ListsTheFriendsAndThePlayerHighestFirst) {
  // The board kind is a run-time parameter while Check needs the entry type at compile time, so
  // the choice is made here.
  if (std::get<0>(GetParam()) == BoardKind::Daily) {
    Check<DailyLeaderboardEntry>();
  } else {
    Check<ChallengeLeaderboardEntry>();
  }
}

// Two boards times six cases make twelve tests. Equal scores keep their order of arrival: with 5,
// 8, 5 and the player's 6, answers in query order give B, player, A, C, and the reverse order
// gives B, player, C, A. AAAAA's 9 in the case without friends must not show up, since only
// friends and the player are asked for.
INSTANTIATE_TEST_SUITE_P(
    Views, LeaderboardFriendsTest,
    ::testing::Combine(::testing::Values(BoardKind::Daily, BoardKind::Challenge),
                       ::testing::Values(FriendsCase{"FiveEightFiveAndOwnSixInQueryOrder",
                                                     {"AAAAA", "BBBBB", "CCCCC"},
                                                     {{"AAAAA", 5}, {"BBBBB", 8}, {"CCCCC", 5}, {kPlayer, 6}},
                                                     {0, 1, 2, 3},
                                                     false,
                                                     std::vector<std::string>{"BBBBB", kPlayer, "AAAAA", "CCCCC"}},
                                         FriendsCase{"FiveEightFiveAndOwnSixTheLastFiveFirst",
                                                     {"AAAAA", "BBBBB", "CCCCC"},
                                                     {{"AAAAA", 5}, {"BBBBB", 8}, {"CCCCC", 5}, {kPlayer, 6}},
                                                     {3, 2, 1, 0},
                                                     false,
                                                     std::vector<std::string>{"BBBBB", kPlayer, "CCCCC", "AAAAA"}},
                                         FriendsCase{"NoFriendsListsThePlayerAlone",
                                                     {},
                                                     {{"AAAAA", 9}, {kPlayer, 4}},
                                                     {0},
                                                     false,
                                                     std::vector<std::string>{kPlayer}},
                                         FriendsCase{"AFriendWithoutARowIsLeftOut",
                                                     {"AAAAA", "BBBBB"},
                                                     {{"AAAAA", 3}, {kPlayer, 5}},
                                                     {1, 0, 2},
                                                     false,
                                                     std::vector<std::string>{kPlayer, "AAAAA"}},
                                         FriendsCase{"AFailedQueryArrivingLastShowsNothing",
                                                     {"AAAAA", "BBBBB"},
                                                     {{"AAAAA", 3}, {"BBBBB", 4}, {kPlayer, 5}},
                                                     {1, 2, 0},
                                                     true,
                                                     std::nullopt},
                                         FriendsCase{"AFailedQueryArrivingFirstShowsNothing",
                                                     {"AAAAA", "BBBBB"},
                                                     {{"AAAAA", 3}, {"BBBBB", 4}, {kPlayer, 5}},
                                                     {0, 1, 2},
                                                     true,
                                                     std::nullopt})),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here and wants each name to be
      // unique, so keep case names free of spaces and different from one another.
      return std::string(BoardName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

TEST(LeaderboardFriendsFaultTest, AViewForAGoneScreenIsDropped) {
  RecordsWorld records(StoreKind::Memory, kPlayer);
  MemoryDocumentStore& memory = *records.world.Memory();
  WriteRows<DailyLeaderboardEntry>(records.world, Difficulty::Easy, {{kPlayer, 2}});
  ScreenLog<DailyLeaderboardEntry> log;
  RecordingScreen<DailyLeaderboardEntry>& screen = AddScreen(records.world, log);
  // Taken while the screen is alive. The request keeps this handle, not the screen, and so can
  // tell later that the screen has gone.
  const Handle<DailyLeaderboardScreen> handle = MakeHandle(screen);

  memory.HoldCompletions(true);
  records.services.dailyBoard->GetFriendsLeaderboard(Difficulty::Easy, handle);
  memory.HoldCompletions(false);
  Destroy(screen.gameObject());
  records.world.engine.RunFrames(1);
  // Makes sure the screen is really gone before the answers are let through; otherwise the empty
  // log at the end would prove little.
  ASSERT_EQ(handle.Get(), nullptr);
  memory.ReleaseAll();
  records.world.Settle();
  // The log is a local of the test and outlives the screen, so it can still be read here.
  EXPECT_TRUE(log.loads.empty());
}

}  // namespace
}  // namespace zr::testing
