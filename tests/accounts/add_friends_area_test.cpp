/*
 * Drives the add-friends tab the way a player would: type an ID, submit, then confirm or close the
 * card that opens. AreaOnScreen builds the objects the tab works on and records its error
 * messages. A search goes through local checks first, then reads the account document, and either
 * shows the card or reports an error; confirming writes to the friends lists of both players. Most
 * tests run against both stores, while those that hold back or fail reads use the memory store.
 * The last suite lets several players write to the same lists at once.
 */
#include "accounts/add_friends_area.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/friends_list_writes.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using ::testing::ElementsAre;
using testing::BothStores;
using testing::ServiceDevice;
using testing::ServiceTest;
using testing::ServiceWorld;
using testing::StoreKind;
using testing::StoreKindName;

// Text and duration of one popup, comparable so that ElementsAre can check the recorded messages
// in order.
struct Message {
  std::string text;
  float seconds;
  friend bool operator==(const Message&, const Message&) = default;
};

// GoogleTest prints values through this operator, so a mismatch shows the message instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Message& message) {
  return out << "\"" << message.text << "\" for " << message.seconds << " s";
}

// The add-friends tab as the friends menu lays it out: the ID input, the card
// with the found player's name, and the error popup (recorded here).
struct AreaOnScreen {
  AddFriendsArea* area = nullptr;
  InputField* input = nullptr;
  GameObject* card = nullptr;
  TextLabel* name = nullptr;
  std::vector<Message> messages;

  // Connects the area to its objects before the first frame runs Start. The error callback keeps a
  // pointer to this object, so it must stay where it was built and outlive the area's use of it.
  explicit AreaOnScreen(Engine& engine) {
    GameObject& root = engine.CreateObject("AddFriendsArea");
    input = &engine.CreateObject("input", &root).AddComponent<InputField>();
    card = &engine.CreateObject("friendInfoArea", &root);
    name = &engine.CreateObject("friendName", card).AddComponent<TextLabel>();
    area = &root.AddComponent<AddFriendsArea>();
    area->input = MakeHandle(*input);
    area->friendInfoArea = MakeHandle(*card);
    area->friendName = MakeHandle(*name);
    area->error = [this](const std::string& text, float seconds) { messages.push_back({text, seconds}); };
    card->SetActive(false);
    engine.RunFrames(1);  // Start: the input takes its filter
  }

  void Search(ServiceWorld& world, const std::string& id) {
    // Drops the messages of earlier searches, so a test sees what this one reported.
    messages.clear();
    input->SetText(id);
    area->OnSubmitClicked();
    world.Settle();
  }
};

std::vector<Friend> StoredFriends(ServiceWorld& world, const std::string& owner) {
  return world.Read("FriendsList", owner).snapshot.ToRecord<FriendsList>().Friends;
}

// One player with a friends list that holds "FRND1", and a second account
// "REAL1" in the store.
class AddFriendsAreaTest : public ServiceTest {
 protected:
  void SetUp() override {
    // FRND1 gets an entry in the list but no account document. A search for it that reached the
    // store would report a missing player instead of an existing friend.
    own = world.SignUp(device, "Ada");
    ASSERT_EQ(world.Write("FriendsList", own, ToMap(FriendsList{{{"FRND1", "Old Friend"}}})), StoreStatus::Ok);
    ASSERT_EQ(world.Write("AccountInfo", "REAL1", ValueMap{{"AccountID", "REAL1"}, {"DisplayName", "Bob"}}),
              StoreStatus::Ok);
    ASSERT_EQ(world.Write("FriendsList", "REAL1", ToMap(FriendsList{})), StoreStatus::Ok);
    device.friends->StartListening();
    // The check for existing friends uses the list in memory, which arrives only after listening
    // has started; searching earlier could miss FRND1.
    ASSERT_TRUE(world.RunUntil([&] { return !device.friends->GetFriendsList().empty(); }));
  }

  AreaOnScreen screen{world.engine};
  std::string own;
};

TEST_P(AddFriendsAreaTest, TheSearchChecksTheIdInOrderAndShowsTheFoundPlayer) {
  struct Case {
    std::string typed;
    std::string message;  // "" when the card opens
  };
  const std::vector<Case> cases = {
      {"", "INVALID INPUT!"},
      {"REAL", "INVALID INPUT!"},
      {"REAL12", "INVALID INPUT!"},
      {"FRND1", "YOU ALREADY HAVE THIS FRIEND!"},
      {own, "CAN'T ADD YOURSELF!"},
      {"NONE1", "NONE1 DOES NOT EXIST!"},
      {"AB/CD", "AB/CD DOES NOT EXIST!"},  // not the shape of an ID: never reaches the store
      {"REAL1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    // Closes the card and forgets the last player, so each case starts from the same state.
    screen.area->ShowArea();
    screen.Search(world, c.typed);
    if (c.message.empty()) {
      EXPECT_TRUE(screen.messages.empty());
      EXPECT_TRUE(screen.area->IsCardShown());
      EXPECT_EQ(screen.name->Text(), "Bob");
      EXPECT_EQ(screen.area->CurrentSearchedID(), "REAL1");
      EXPECT_EQ(screen.area->CurrentSearchedName(), "Bob");
    } else {
      EXPECT_THAT(screen.messages, ElementsAre(Message{c.message, 3}));
      EXPECT_FALSE(screen.area->IsCardShown());
    }
  }
}

TEST_P(AddFriendsAreaTest, ClosingOrResettingHidesTheCardAndForgetsThePlayer) {
  screen.Search(world, "REAL1");
  ASSERT_TRUE(screen.area->IsCardShown());
  screen.area->OnXClicked();
  EXPECT_FALSE(screen.area->IsCardShown());
  EXPECT_EQ(screen.name->Text(), "");
  EXPECT_EQ(screen.area->CurrentSearchedID(), "");

  screen.Search(world, "REAL1");
  // Opening the tab again has to clear a card that is still showing, just as the X button does.
  screen.area->ShowArea();
  EXPECT_FALSE(screen.area->IsCardShown());
  EXPECT_EQ(screen.area->CurrentSearchedID(), "");
}

TEST_P(AddFriendsAreaTest, ConfirmingAddsBothWaysWithTheNamesOfThatMoment) {
  screen.Search(world, "REAL1");
  screen.area->OnCheckClicked();
  world.Settle();

  EXPECT_FALSE(screen.area->IsCardShown());
  // The new friend goes behind the one already stored, and the list in memory and the document
  // must agree.
  const std::vector<Friend> mine{{"FRND1", "Old Friend"}, {"REAL1", "Bob"}};
  EXPECT_EQ(device.friends->GetFriendsList(), mine);
  EXPECT_EQ(StoredFriends(world, own), mine);
  EXPECT_EQ(StoredFriends(world, "REAL1"), (std::vector<Friend>{{own, "Ada"}}));
}

TEST_P(AddFriendsAreaTest, AFriendWithoutAListDocumentGetsNoneAndOnlyTheOwnListChanges) {
  // This account has no friends list document, unlike REAL1, which got an empty one in SetUp.
  ASSERT_EQ(world.Write("AccountInfo", "NOLST", ValueMap{{"AccountID", "NOLST"}, {"DisplayName", "Nell"}}),
            StoreStatus::Ok);
  screen.Search(world, "NOLST");
  screen.area->OnCheckClicked();
  world.Settle();

  EXPECT_EQ(StoredFriends(world, own).back(), (Friend{"NOLST", "Nell"}));
  // The write to the other player's list must not create it when it is missing.
  EXPECT_EQ(world.Read("FriendsList", "NOLST").status, StoreStatus::NotFound);
}

TEST_P(AddFriendsAreaTest, AnOlderAccountWithoutAnIdFieldIsFoundByItsDocumentId) {
  // The record lacks the AccountID field, so the ID has to come from the document's own name.
  ASSERT_EQ(world.Write("AccountInfo", "OLDV1", ValueMap{{"DisplayName", "Vera"}}), StoreStatus::Ok);
  screen.Search(world, "OLDV1");
  EXPECT_EQ(screen.area->CurrentSearchedID(), "OLDV1");
}

INSTANTIATE_TEST_SUITE_P(Stores, AddFriendsAreaTest, BothStores(), StoreKindName);

// Needs neither store nor account: an engine on a virtual clock is enough to type into the field.
TEST(AddFriendsAreaInput, TakesFiveCharactersAndUpperCasesThem) {
  VirtualFrameClock frames;
  Engine engine{frames};
  AreaOnScreen screen{engine};

  screen.input->OnTextInput("ab");
  EXPECT_EQ(screen.input->Text(), "AB");
  // Two of five places are taken, so "1cd" still fits and "efg" is dropped.
  screen.input->OnTextInput("1cdefg");
  EXPECT_EQ(screen.input->Text(), "AB1CD");
  screen.input->OnEditKey(EditKey::Backspace);
  // Backspace leaves "AB1C" with one free place, so the first z goes in and the second is dropped.
  screen.input->OnTextInput("zz");
  EXPECT_EQ(screen.input->Text(), "AB1CZ");
}

// --- what the memory store can show: reads skipped, reads failed ---------------

class AddFriendsAreaMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    own = world.SignUp(world.Device(), "Ada");
    ASSERT_EQ(world.Write("FriendsList", own, ToMap(FriendsList{{{"FRND1", "Old Friend"}}})), StoreStatus::Ok);
    ASSERT_EQ(world.Write("AccountInfo", "REAL1", ValueMap{{"AccountID", "REAL1"}, {"DisplayName", "Bob"}}),
              StoreStatus::Ok);
    world.Device().friends->StartListening();
    world.Settle();
  }

  ServiceWorld world{StoreKind::Memory};
  AreaOnScreen screen{world.engine};
  std::string own;
};

TEST_F(AddFriendsAreaMemoryTest, OnlyAWellFormedNewIdIsLookedUp) {
  MemoryDocumentStore& store = *world.Memory();
  // Reads that are started now stay pending and are counted, so a count of zero proves that the
  // IDs below were turned down without asking the store.
  store.HoldCompletions(true);
  for (const std::string& typed : {std::string("ABC"), std::string("FRND1"), own, std::string("a.b!c")}) {
    screen.input->SetText(typed);
    screen.area->OnSubmitClicked();
  }
  EXPECT_EQ(store.HeldCount(), 0u);
  screen.input->SetText("REAL1");
  screen.area->OnSubmitClicked();
  EXPECT_THAT(store.HeldDescriptions(), ElementsAre("Get AccountInfo/REAL1"));
  store.ReleaseAll();
  store.HoldCompletions(false);
}

TEST_F(AddFriendsAreaMemoryTest, AFailedLookUpSaysTheServerCouldNotBeReached) {
  // A failed read must not claim that the player does not exist, so it has its own message.
  world.Memory()->FailNextReads(1);
  screen.Search(world, "REAL1");
  EXPECT_THAT(screen.messages, ElementsAre(Message{"COULD NOT REACH THE SERVER!", 3}));
  EXPECT_FALSE(screen.area->IsCardShown());
}

// --- several players at once -------------------------------------------------------

class FriendsAtOnceTest : public ServiceTest {};

TEST_P(FriendsAtOnceTest, TwoPlayersConfirmingEachOtherAtTheSameMomentEndUpInBothLists) {
  ServiceDevice& ada = device;
  ServiceDevice& bob = world.AddDevice();
  const std::string adaID = world.SignUp(ada, "Ada");
  ada.friends->CreateFriendsList();
  const std::string bobID = world.SignUp(bob, "Bob");
  bob.friends->CreateFriendsList();
  world.Settle();

  AreaOnScreen adaScreen{world.engine};
  AreaOnScreen bobScreen{world.engine};
  // The screens are not tied to a device. Activate selects the player for whom the next call acts,
  // so it comes before each search and each click.
  ada.Activate();
  adaScreen.Search(world, bobID);
  bob.Activate();
  bobScreen.Search(world, adaID);
  // Both searches are finished before either player confirms; otherwise the second one would be
  // told that they are friends already.
  ASSERT_TRUE(adaScreen.area->IsCardShown() && bobScreen.area->IsCardShown());

  ada.Activate();
  adaScreen.area->OnCheckClicked();
  bob.Activate();
  // Nothing settles between the two clicks, so both confirmations are under way together. Each
  // list is then written from both sides, yet must end up with a single entry.
  bobScreen.area->OnCheckClicked();
  world.Settle();

  EXPECT_EQ(StoredFriends(world, adaID), (std::vector<Friend>{{bobID, "Bob"}}));
  EXPECT_EQ(StoredFriends(world, bobID), (std::vector<Friend>{{adaID, "Ada"}}));
}

TEST_P(FriendsAtOnceTest, TwentyPlayersAddingTheSameFriendAtOnceLeaveTwentyEntries) {
  ASSERT_EQ(world.Write("FriendsList", "STAR1", ToMap(FriendsList{})), StoreStatus::Ok);
  const DocumentRef star{"FriendsList", "STAR1"};
  std::vector<DocumentStore*> connections;
  // One connection per fan, so the transactions compete as they would from twenty devices.
  for (int i = 0; i < 20; ++i) connections.push_back(&world.OpenConnection());

  // Shared with the callbacks, so the vector stays alive even if one of them runs after the test
  // has returned early.
  auto outcomes = std::make_shared<std::vector<TransactionOutcome>>();
  for (int i = 0; i < 20; ++i) {
    // Pads to two digits to keep five characters: 7 gives "FAN07", 12 gives "FAN12".
    const std::string fan = "FAN" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    connections[static_cast<std::size_t>(i)]->RunTransaction(
        {star}, AppendToFriendsList(star, Friend{fan, "Fan " + std::to_string(i)}),
        [outcomes](TransactionOutcome outcome) { outcomes->push_back(outcome); });
  }
  ASSERT_TRUE(world.RunUntil([&] { return outcomes->size() == 20; }));

  EXPECT_THAT(*outcomes, ::testing::Each(TransactionOutcome::Committed));
  const std::vector<Friend> stored = StoredFriends(world, "STAR1");
  ASSERT_EQ(stored.size(), 20u);
  std::vector<std::string> ids;
  for (const Friend& fan : stored) ids.push_back(fan.AccountID);
  // The order of the commits is not fixed, and std::unique finds only neighbouring duplicates,
  // hence the sort. If it returns the end, no ID occurs twice.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every fan exactly once";
}

INSTANTIATE_TEST_SUITE_P(Stores, FriendsAtOnceTest, BothStores(), StoreKindName);

}  // namespace
}  // namespace zr
