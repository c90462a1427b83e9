/*
 * Checks how the friends list in memory and its stored document follow each other. While
 * listening, the service copies document changes into memory; additions go the other way and must
 * build on what is stored, because other players append to the same document. The tests play such
 * a player by writing to the store directly or through a second connection. The last suite makes a
 * read or a write fail in the memory store and checks that no friend is lost.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/friends_list_writes.h"
#include "platform/log.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using ::testing::ElementsAre;
using testing::BothStores;
using testing::ServiceTest;
using testing::StoreKind;
using testing::StoreKindName;

ValueMap ListOf(const std::vector<Friend>& friends) { return ToMap(FriendsList{friends}); }

class FriendsListTest : public ServiceTest {
 protected:
  void SetUp() override {
    id = world.SignUp(device, "Owner");
    ASSERT_FALSE(id.empty());
  }

  FriendsListUtility& friends = *device.friends;
  std::string id;
};

TEST_P(FriendsListTest, ANewListIsAnEmptyArrayAndAMissingOneReadsEmptyAndIsCreated) {
  friends.StartListening();
  // Waits for the document, not for the list in memory, which is empty both before and after the
  // creation.
  ASSERT_TRUE(world.RunUntil([&] { return world.Read("FriendsList", id).status == StoreStatus::Ok; }))
      << "a missing list is created once seen missing";
  EXPECT_TRUE(friends.GetFriendsList().empty());
  EXPECT_EQ(world.Read("FriendsList", id).snapshot.Data, (ValueMap{{"Friends", ValueArray{}}}));

  // Creating the list when it already exists empty must leave the same document behind.
  friends.CreateFriendsList();
  world.Settle();
  auto stored = world.Read("FriendsList", id);
  ASSERT_EQ(stored.status, StoreStatus::Ok);
  EXPECT_EQ(stored.snapshot.Data, (ValueMap{{"Friends", ValueArray{}}}));
  EXPECT_TRUE(friends.GetFriendsList().empty());
}

TEST_P(FriendsListTest, TheListFollowsTheDocumentUntilListeningStops) {
  friends.StartListening();
  const std::vector<Friend> two{{"FR1ND", "Finn"}, {"ALLY2", "Alma"}};
  ASSERT_EQ(world.Write("FriendsList", id, ListOf(two)), StoreStatus::Ok);
  ASSERT_TRUE(world.RunUntil([&] { return friends.GetFriendsList().size() == 2; }));
  EXPECT_EQ(friends.GetFriendsList(), two);
  EXPECT_THAT(friends.GetFriendIDs(), ElementsAre("FR1ND", "ALLY2"));

  friends.StopListening();
  ASSERT_EQ(world.Write("FriendsList", id, ListOf({{"LATE1", "Late"}})), StoreStatus::Ok);
  world.Settle();
  // The document now holds LATE1 alone, but without listening the last list received stays in
  // memory.
  EXPECT_EQ(friends.GetFriendsList(), two);
}

TEST_P(FriendsListTest, AddingKeepsFriendsOthersAppendedSinceTheLastSnapshot) {
  friends.CreateFriendsList();
  friends.StartListening();
  world.Settle();
  friends.StopListening();  // the copy in memory is now older than the document

  // Another player confirms this one, through a connection of their own.
  DocumentStore& theirs = world.OpenConnection();
  DocumentRef owners{"FriendsList", id};
  theirs.RunTransaction({owners}, AppendToFriendsList(owners, Friend{"CARL3", "Carl"}));
  world.Settle();

  friends.AddFriend("BEA44", "Bea");
  world.Settle();

  // Carl was committed first and Bea is appended to the stored list. Writing the outdated copy
  // from memory plus Bea would have removed Carl.
  const std::vector<Friend> both{{"CARL3", "Carl"}, {"BEA44", "Bea"}};
  EXPECT_EQ(world.Read("FriendsList", id).snapshot.Data, ListOf(both));
  friends.StartListening();
  ASSERT_TRUE(world.RunUntil([&] { return friends.GetFriendsList().size() == 2; }));
  EXPECT_EQ(friends.GetFriendsList(), both);
}

TEST_P(FriendsListTest, AStoredFriendTheGameCannotReadIsKeptByBothWrites) {
  const Value finn = ToMap(Friend{"FR1ND", "Finn"});
  // The number 5 is no friend record. Rebuilding the array from the friends that can be read would
  // drop it, so both kinds of write have to append to the raw array.
  ASSERT_EQ(world.Write("FriendsList", id, {{"Friends", ValueArray{finn, 5}}}), StoreStatus::Ok);
  friends.AddFriend("BEA44", "Bea");
  world.Settle();
  DocumentStore& theirs = world.OpenConnection();
  DocumentRef owners{"FriendsList", id};
  theirs.RunTransaction({owners}, AppendToFriendsList(owners, Friend{"CARL3", "Carl"}));
  world.Settle();
  const ValueArray expected{finn, 5, ToMap(Friend{"BEA44", "Bea"}), ToMap(Friend{"CARL3", "Carl"})};
  EXPECT_EQ(world.Read("FriendsList", id).snapshot.Data, (ValueMap{{"Friends", expected}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, FriendsListTest, BothStores(), StoreKindName);

class FriendsListFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { id = world.SignUp(world.Device(), "Owner"); }

  testing::ServiceWorld world{StoreKind::Memory};
  FriendsListUtility& friends = *world.Device().friends;
  std::string id;
};

TEST_F(FriendsListFaultTest, ASnapshotThatCouldNotBeReadKeepsTheList) {
  const std::vector<Friend> one{{"KEPT1", "Kept"}};
  ASSERT_EQ(world.Write("FriendsList", id, ListOf(one)), StoreStatus::Ok);
  friends.StartListening();
  ASSERT_TRUE(world.RunUntil([&] { return !friends.GetFriendsList().empty(); }));

  // Set once the first list has arrived, so the failure falls on the read that listening again
  // starts. An unread list must not be taken for an empty one.
  world.Memory()->FailNextReads(1);
  LogCapture log;
  friends.StartListening();
  world.Settle();
  EXPECT_EQ(friends.GetFriendsList(), one);
  EXPECT_TRUE(log.Contains("Could not read the friends list"));
}

TEST_F(FriendsListFaultTest, AFriendOfAFailedWriteIsSentWithTheNextAddition) {
  friends.CreateFriendsList();
  world.Settle();
  // The creation has settled by now, so the failure hits the write of the addition that follows.
  world.Memory()->FailNextWrites(1);
  friends.AddFriend("FIRST", "First");
  world.Settle();
  EXPECT_EQ(*world.Memory()->Peek("FriendsList", id), ListOf({}));

  friends.AddFriend("SECND", "Second");
  world.Settle();
  // The friend whose write failed was remembered and goes in ahead of the new one, in the order of
  // the two calls.
  EXPECT_EQ(*world.Memory()->Peek("FriendsList", id), ListOf({{"FIRST", "First"}, {"SECND", "Second"}}));
}

}  // namespace
}  // namespace zr
