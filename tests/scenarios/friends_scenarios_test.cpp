// The friends menu as a player uses it from the main menu: the tab it opens
// on, the search by friend ID and every answer it gives (found, not found,
// already a friend, oneself, a malformed ID), a friendship written both
// ways, and the player's ID shared with the game's link.

#include <gmock/gmock.h>

#include <string>

#include "accounts/account_info.h"
#include "accounts/friends_list.h"
#include "menus/friends_menu_controller.h"
#include "menus/menu_parts.h"
#include "platform/engine/event_system.h"
#include "tests/scenarios/menu_scenario.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Taps and types through the friends menu and compares what it shows with the friend lists kept in
// the store. Other players' records are put in the store before a search can find them, then the
// menu is opened, an ID typed and the search button tapped. Store answers arrive over the
// following frames, so the helpers run a few before results are read. Panels slide, so the clock
// is moved past each slide before the next tap.
class FriendsScenario : public MenuScenario {
 protected:
  // Builds the main menu only if there is none, so a test can call this again to reopen the
  // friends menu after leaving it.
  FriendsMenuController& OpenFriends() {
    if (world.MainMenu() == nullptr) OpenMainMenu();
    EXPECT_TRUE(TapPath("Page/MainMenuScreen/menus/friendsButton"));
    Slide();
    return *Find("MenuLayer/FriendsMenu").GetComponent<FriendsMenuController>();
  }
  // The extra 0.05 s puts the clock just past the end of the slide, so the next tap meets a panel
  // at rest.
  void Slide() { world.RunFor(MenuParts::SlideSeconds + 0.05); }
  // Another player's account, as their own device created it.
  void Account(const std::string& id, const std::string& name) {
    AccountInfo account;
    account.AccountID = id;
    account.DisplayName = name;
    Put("AccountInfo", id, ToMap(account));
    Put("FriendsList", id, ToMap(FriendsList{}));
  }
  // A player without a stored record gives an empty list, the same as a player with no friends.
  std::vector<Friend> ListOf(const std::string& id) {
    const ValueMap* stored = world.store->Peek("FriendsList", id);
    return stored != nullptr ? RecordFromMap<FriendsList>(*stored).Friends : std::vector<Friend>{};
  }
  // Types into the ID field as the keyboard does, after a tap on it.
  void Type(FriendsMenuController& menu, const std::string& text) {
    InputField& input = *menu.addFriendsArea->input;
    // Emptied first, so characters left from an earlier search do not use up the five the field
    // accepts.
    input.SetText("");
    ASSERT_TRUE(world.Tap(input.gameObject()));
    // The text event names no field, so the tap before it decides where the characters go.
    world.engine.Events().TextEntered(text);
  }
  void Search(FriendsMenuController& menu, const std::string& text) {
    Type(menu, text);
    ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/addFriendsArea/column/searchButton"));
    // Three frames give the store's answer time to reach the menu, unless the test is holding
    // completions.
    world.engine.RunFrames(3);
  }
  // Names come in the order of the rows on screen, and each child of the list is expected to carry
  // a FriendEntry.
  std::vector<std::string> ListedNames(FriendsMenuController& menu) {
    std::vector<std::string> names;
    for (GameObject* row : menu.friendsArea->listTrans->Children()) {
      names.push_back(row->GetComponent<FriendEntry>()->nameLabel->Text());
    }
    return names;
  }
};

TEST_F(FriendsScenario, AFriendFoundByIdIsAddedBothWaysAndListed) {
  Account("QW3RT", "Quinn Sixteen Ch");
  FriendsMenuController& menu = OpenFriends();
  EXPECT_EQ(menu.CurrentTab(), FriendsMenuTabs::AddFriends) << "no friends yet";
  EXPECT_TRUE(menu.addFriendsTab->IsShownActive());
  EXPECT_FALSE(menu.friendsArea->gameObject().IsActive());
  EXPECT_EQ(menu.friendIDText->Text(), world.accountId);
  EXPECT_TRUE(menu.androidButton->gameObject().IsActive());
  EXPECT_FALSE(menu.iPhoneButton->gameObject().IsActive());

  // Eight characters are typed: the first five become QW3RT and xyz is dropped.
  Type(menu, "qw3rtxyz");
  EXPECT_EQ(menu.addFriendsArea->input->Text(), "QW3RT") << "five characters, upper-cased";
  Search(menu, "qw3rt");
  ASSERT_TRUE(menu.addFriendsArea->IsCardShown());
  EXPECT_EQ(menu.addFriendsArea->friendName->Text(), "Quinn Sixteen Ch");
  ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/addFriendsArea/column/friendInfoArea/buttons/checkButton"));
  EXPECT_FALSE(menu.addFriendsArea->IsCardShown());
  // The card closes on the tap, but the two friend lists are written through the store, so frames
  // run before both are read.
  world.engine.RunFrames(3);
  EXPECT_THAT(ListOf(world.accountId), ElementsAre(Friend{"QW3RT", "Quinn Sixteen Ch"}));
  EXPECT_THAT(ListOf("QW3RT"), ElementsAre(Friend{world.accountId, "Scenario Player"})) << "friendship is mutual";

  ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/tabs/friendsTab"));
  EXPECT_THAT(ListedNames(menu), ElementsAre("Quinn Sixteen Ch"));
  EXPECT_FALSE(menu.friendsArea->emptyText->IsActive());
  ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/backButton"));
  // The tab is cleared at once, while the menu object stays active until it has slid away.
  EXPECT_EQ(menu.CurrentTab(), FriendsMenuTabs::None);
  Slide();
  EXPECT_FALSE(menu.gameObject().IsActive());
  OpenFriends();
  EXPECT_EQ(menu.CurrentTab(), FriendsMenuTabs::Friends) << "with a friend it opens on the list";
}

TEST_F(FriendsScenario, ASearchThatFindsNoOneSaysWhyAndShowsNoCard) {
  Account("FR1ND", "Fran");
  OpenMainMenu();
  // Written before the friends menu opens, so the menu starts with Fran in its list. It then opens
  // on the list tab, which is why the add tab is tapped next.
  Put("FriendsList", world.accountId, ToMap(FriendsList{{{"FR1ND", "Fran"}}}));
  FriendsMenuController& menu = OpenFriends();
  ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/tabs/addFriendsTab"));
  struct Case {
    std::string typed;
    std::string message;
    // True when the answer can only come from the store; the other messages are decided from the
    // typed text and what the menu already knows.
    bool readsTheStore;
  };
  // AB12 is one character short of an ID, and ZZZZZ is well formed but belongs to no account.
  const Case cases[] = {
      {"AB12", "INVALID INPUT!", false},
      {"FR1ND", "YOU ALREADY HAVE THIS FRIEND!", false},
      {world.accountId, "CAN'T ADD YOURSELF!", false},
      {"ZZZZZ", "ZZZZZ DOES NOT EXIST!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // With completions held, a read stays countable. Otherwise the frames run by the search would
    // finish it and the count would be zero in every case.
    world.store->HoldCompletions(true);
    Search(menu, c.typed);
    EXPECT_EQ(world.store->HeldCount() > 0, c.readsTheStore);
    // Holding ends before the release, so a read started by a released answer is not held in turn.
    world.store->HoldCompletions(false);
    world.store->ReleaseAll();
    world.engine.RunFrames(3);
    EXPECT_EQ(Message(), c.message);
    EXPECT_FALSE(menu.addFriendsArea->IsCardShown());
    world.RunFor(3.5);  // the message leaves before the next search
  }
  EXPECT_THAT(ListOf(world.accountId), ElementsAre(Friend{"FR1ND", "Fran"})) << "nothing was added";
}

TEST_F(FriendsScenario, SharingTheIdCopiesAndSharesItWithTheGamesLink) {
  FriendsMenuController& menu = OpenFriends();
  ASSERT_TRUE(world.Tap(menu.androidButton->gameObject()));
  world.engine.RunFrames(1);
  // The clipboard and the share sheet must receive this same text, built from the player's own ID
  // and the configured link.
  const std::string expected =
      "ADD ME ON ZIRURIZE! MY FREIND ID: " + world.accountId + " \n\n " + world.platform->settings.gameWebLink;
  EXPECT_EQ(world.clipboard.GetText(), expected);
  ASSERT_EQ(world.shareSheet.Requests().size(), 1u);
  EXPECT_EQ(world.shareSheet.Requests().back().text, expected);
  EXPECT_THAT(ListedNames(menu), IsEmpty());
}

}  // namespace
}  // namespace zr::testing
