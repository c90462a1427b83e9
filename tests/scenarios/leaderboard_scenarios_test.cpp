// The leaderboard panels as a player opens them from the daily screen: the
// top 20 and the player's own row, the friends view and its sync section, a
// failed read with a retry, and answers that arrive after the player has
// moved on, which are dropped.

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "accounts/friends_list.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/daily_screen_controller.h"
#include "menus/friends_menu_controller.h"
#include "menus/menu_parts.h"
#include "platform/engine/event_system.h"
#include "records/dailies_utility.h"
#include "tests/scenarios/menu_scenario.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fills the store with leaderboard rows and friends, opens the panel through the menus and turns
// each drawn row into a short string. A whole list can then be compared at once, including its
// order and the mark on the player's row.
class LeaderboardScenario : public MenuScenario {
 protected:
  // A theme of 0 leaves the row with the icon of the template.
  void Row(const std::string& id, const std::string& name, std::int32_t streak, std::int32_t theme = 0) {
    Put("MediumDailyLeaderboard", id, ToMap(DailyLeaderboardEntry{name, streak, theme}));
  }
  // The list is stored under the player's own account id, and a friend's id must match the id of a
  // leaderboard row to be found there.
  void Befriend(const std::vector<Friend>& friends) {
    Put("FriendsList", world.accountId, ToMap(FriendsList{friends}));
  }
  // Today's Medium daily won on `days` days in a row: a best streak of `days`.
  void WinDailies(int days) {
    // The dates have to follow each other without a gap to count as a streak: 3 gives noon on 1, 2
    // and 3 March 2024. The clock is left at the last of them.
    for (int day = 0; day < days; ++day) {
      world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 1} + date::days{day}} + 12h);
      world.services.dailies->AddDailyEntry("CRANE", 2, true, Difficulty::Medium);
    }
    world.engine.RunFrames(2);
  }
  // Seed the rows before calling this, because the panel asks for them as it opens. The slide has
  // ended on return, so its buttons rest where a tap expects them.
  DailyLeaderboardController& OpenLeaderboard() {
    OpenMainMenu();
    EXPECT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
    DailyContainer& daily = *Menu().dailyScreen->mainContainer;
    EXPECT_TRUE(Tap(*daily.leaderboardButton));
    Slide();
    return *daily.leaderboardController;
  }
  // "position name value", and "!" for a row drawn as the player's.
  static std::string Describe(const LeaderboardEntry& row) {
    // The player's row is told by the colour of its name, so a test sees the highlight as well as
    // the text, as in "2 Scenario Player 3 !".
    const bool own = row.displayNameLabel->GetColor() == LeaderboardEntry::PlayerTextColor;
    return row.positionLabel->Text() + " " + row.displayNameLabel->Text() + " " + row.dataLabel->Text() +
           (own ? " !" : "");
  }
  static std::vector<std::string> Rows(const DailyLeaderboardController& panel) {
    std::vector<std::string> rows;
    // Taken in child order, which is the order on screen. A child without a LeaderboardEntry would
    // be a null dereference here.
    for (GameObject* child : panel.parentTrans->Children()) rows.push_back(Describe(*child->GetComponent<LeaderboardEntry>()));
    return rows;
  }
  static std::string OwnRow(const DailyLeaderboardController& panel) {
    // The fixed text stands for an inactive player section, so a test can tell "no own row" from a
    // row with unexpected contents.
    return panel.playerSection->IsActive() ? Describe(*panel.yourEntry) : "(sync section)";
  }
  // A few frames for the store's answers to arrive and be drawn; much shorter than a slide, so a
  // panel may still be moving afterwards.
  void Settle() { world.engine.RunFrames(3); }
  // Until a panel's slide has ended.
  void Slide() { world.RunFor(MenuParts::SlideSeconds + 0.05); }
};

TEST_F(LeaderboardScenario, TheGlobalTabListsTheTop20HighestFirstAndThePlayerBelow) {
  for (int i = 0; i < 25; ++i) {
    // Adding 1000 and cutting off the first digit pads the number: i = 7 gives the id P007, with
    // the name Player 8 and a streak of 93. The 25 streaks run from 100 down to 76.
    Row("P" + std::to_string(1000 + i).substr(1), "Player " + std::to_string(i + 1), 100 - i, i == 0 ? 4 : 0);
  }
  DailyLeaderboardController& panel = OpenLeaderboard();
  EXPECT_EQ(panel.titleText->Text(), "DAILY - MEDIUM");
  const Rect sheet = Find("MenuLayer/DailyLeaderboard/panel").rectTransform().WorldRect();
  // The top edge is the centre minus half the height, as y grows downwards.
  EXPECT_FLOAT_EQ(sheet.center.y - sheet.size.y / 2, 180) << "the sheet rests below the header";
  EXPECT_TRUE(world.engine.Events().IsUncovered(panel.exitButton->gameObject())) << "nothing covers BACK";
  EXPECT_EQ(panel.CurrentTab(), LeaderboardTab::Global);
  EXPECT_TRUE(panel.globalTab->IsShownActive());
  Settle();
  const std::vector<std::string> rows = Rows(panel);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "1 Player 1 100");
  // Place 20 belongs to i = 19, hence 100 - 19 = 81; the five rows below it are left out.
  EXPECT_EQ(rows.back(), "20 Player 20 81");
  // The player has no stored row and is still given a place, counted over the whole board and not
  // over the 20 rows listed.
  EXPECT_EQ(OwnRow(panel), "26 Scenario Player 0 !") << "25 rows lie ahead of the player's 0";
  const auto& first = *panel.parentTrans->Child(0)->GetComponent<LeaderboardEntry>();
  EXPECT_EQ(first.iconImage->Sprite(), "themes/sunset/icon") << "a row's theme shows as its icon";
  const auto& second = *panel.parentTrans->Child(1)->GetComponent<LeaderboardEntry>();
  EXPECT_EQ(second.iconImage->Sprite(), "badge") << "ThemeID 0 keeps the template's icon";
  EXPECT_FALSE(panel.statusText->gameObject().IsActive());

  // Escape closes the panel, as its back button does, and nothing under it.
  Slide();
  // Sent once the slide is over. The daily screen below would also react to Escape if the key were
  // passed on, so it is checked to be still there.
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  Slide();
  EXPECT_FALSE(panel.gameObject().IsActive());
  EXPECT_TRUE(Find("Page/DailyScreen").IsActive()) << "only the panel closed";
}

TEST_F(LeaderboardScenario, TheMainMenusLeaderboardsButtonOpensTheDailyLeaderboardOverTheDailyScreen) {
  Row("ANN00", "Ann", 9);
  OpenMainMenu();
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/menus/leaderboardButton"));
  Slide();
  DailyLeaderboardController& panel = *Menu().dailyScreen->mainContainer->leaderboardController;
  EXPECT_TRUE(panel.gameObject().IsActive());
  EXPECT_EQ(panel.titleText->Text(), "DAILY - MEDIUM") << "the difficulty the daily screen shows";
  // With fewer than 20 rows the list has room for the player, who appears with 0 although nothing
  // is stored for them.
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 0 !"));
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/backButton"));
  Slide();
  EXPECT_TRUE(Find("Page/DailyScreen").IsActive()) << "closing leaves the player on the daily screen";
}

TEST_F(LeaderboardScenario, APlayerAmongTheBestIsMarkedInTheListAndInTheirOwnRow) {
  // Three wins on successive days give a streak of 3, which falls between Ann's 9 and Cid's 2 and
  // so makes second place.
  WinDailies(3);
  Row("ANN00", "Ann", 9);
  Row("CID00", "Cid", 2);
  DailyLeaderboardController& panel = OpenLeaderboard();
  Settle();
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 3 !", "3 Cid 2"));
  EXPECT_EQ(OwnRow(panel), "2 Scenario Player 3 !");
}

TEST_F(LeaderboardScenario, TheFriendsTabRanksTheFriendsWithThePlayerOrOffersToAddSome) {
  Row("ANN00", "Ann", 9);
  Row("BOB00", "Bob", 5);
  // With 50 this row would head the list, so a missing friends filter would show at once.
  Row("ZED00", "Zed", 50);  // not a friend
  DailyLeaderboardController& panel = OpenLeaderboard();
  Settle();
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/friendTab"));
  EXPECT_TRUE(panel.friendTab->IsShownActive());
  Settle();
  EXPECT_THAT(Rows(panel), IsEmpty());
  EXPECT_EQ(OwnRow(panel), "(sync section)") << "no friends yet";
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/syncSection/findFriendsButton"));
  Slide();
  EXPECT_FALSE(panel.gameObject().IsActive());
  EXPECT_EQ(Find("MenuLayer/FriendsMenu").GetComponent<FriendsMenuController>()->CurrentTab(),
            FriendsMenuTabs::AddFriends) << "the sync section leads to the friends menu";
  // Gives the friends menu, which opened while the leaderboard was closing, time to finish its own
  // slide before its back button is tapped.
  Slide();
  ASSERT_TRUE(TapPath("MenuLayer/FriendsMenu/panel/backButton"));
  Slide();

  // Written while the panel is closed; opening it again must read the new list and not reuse the
  // earlier empty one.
  Befriend({{"ANN00", "Ann"}, {"BOB00", "Bob"}});
  ASSERT_TRUE(Tap(*Menu().dailyScreen->mainContainer->leaderboardButton));
  Slide();
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/friendTab"));
  Settle();
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Bob 5", "3 Scenario Player 0 !"));
  // On the global board the player would be fourth, behind Zed, Ann and Bob; among the friends Zed
  // does not count.
  EXPECT_EQ(OwnRow(panel), "3 Scenario Player 0 !") << "the player's rank among the friends";
}

TEST_F(LeaderboardScenario, AnswersThatArriveAfterTheTabChangedOrThePanelClosedAreDropped) {
  Row("ANN00", "Ann", 9);
  Row("ZED00", "Zed", 50);
  OpenMainMenu();
  Befriend({{"ANN00", "Ann"}});
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  DailyContainer& daily = *Menu().dailyScreen->mainContainer;
  // From here on the answers are kept back in the store, so the test decides when and in which
  // order they arrive.
  world.store->HoldCompletions(true);
  ASSERT_TRUE(Tap(*daily.leaderboardButton));
  DailyLeaderboardController& panel = *daily.leaderboardController;
  Slide();
  EXPECT_EQ(panel.statusText->Text(), "Loading...");
  EXPECT_TRUE(panel.statusText->gameObject().IsActive());
  // The reads held so far belong to the Global tab, so their indexes are 0 up to this count;
  // whatever is held later belongs to the friends tab.
  const std::size_t globalQuestions = world.store->HeldCount();
  ASSERT_GE(globalQuestions, 2u) << "the top 20 and the player's own row";
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/friendTab"));
  Settle();
  // The global answers come last, after the friends view has been drawn.
  std::vector<std::size_t> friendsFirst;
  // Puts the later questions first. With two global reads and two friends reads held, the order of
  // release would be 2, 3, 0, 1.
  for (std::size_t i = globalQuestions; i < world.store->HeldCount(); ++i) friendsFirst.push_back(i);
  for (std::size_t i = 0; i < globalQuestions; ++i) friendsFirst.push_back(i);
  world.store->ReleaseHeld(friendsFirst);
  Settle();
  // Holding is still on, so reads that were started by the first answers would be waiting too;
  // this lets them through.
  world.store->ReleaseAll();
  Settle();
  // A late global answer would bring in Zed's 50 or move the player from second to third place.
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 0 !")) << "no global row in the friends view";
  EXPECT_EQ(OwnRow(panel), "2 Scenario Player 0 !") << "the global position did not land here";

  // Back on Global, then closed before the answers come: nothing is added.
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/globalTab"));
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/backButton"));
  // The panel was closed straight after the tab change, so the answers released here belong to a
  // view that is gone.
  world.store->ReleaseAll();
  Slide();
  EXPECT_THAT(Rows(panel), IsEmpty());
  // Holding is ended first and the rest released after it, so nothing is left waiting when the
  // panel opens again.
  world.store->HoldCompletions(false);
  world.store->ReleaseAll();

  // Reopened, it asks again and shows the answers.
  ASSERT_TRUE(Tap(*Menu().dailyScreen->mainContainer->leaderboardButton));
  Slide();
  // The reopened panel starts on the Global tab, which is why Zed is back at the top.
  EXPECT_THAT(Rows(panel), ElementsAre("1 Zed 50", "2 Ann 9", "3 Scenario Player 0 !"));
}

TEST_F(LeaderboardScenario, AListThatCouldNotBeReadOffersToTryAgain) {
  Row("ANN00", "Ann", 9);
  OpenMainMenu();
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  DailyContainer& daily = *Menu().dailyScreen->mainContainer;
  // Set right before the tap so that the single failure hits a read made by the panel and not one
  // made by the menus on the way there.
  world.store->FailNextReads(1);
  ASSERT_TRUE(Tap(*daily.leaderboardButton));
  DailyLeaderboardController& panel = *daily.leaderboardController;
  Settle();
  EXPECT_EQ(panel.statusText->Text(), "COULD NOT LOAD THE LEADERBOARD");
  ASSERT_TRUE(panel.retryButton->gameObject().IsActive());
  // Settle ran for three frames only, so the panel is still sliding; the retry button has to come
  // to rest before it can be tapped.
  Slide();
  ASSERT_TRUE(Tap(*panel.retryButton));
  Settle();
  // The one failure is used up, so the retry reads normally, and both the message and the button
  // must go away again.
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 0 !"));
  EXPECT_FALSE(panel.retryButton->gameObject().IsActive());
  EXPECT_FALSE(panel.statusText->gameObject().IsActive());
}

TEST_F(LeaderboardScenario, RowsFromTheStoresOfflineCopySaySo) {
  Row("ANN00", "Ann", 9);
  // Switched after the row is written and before the panel opens, so the store has a copy to
  // answer from.
  world.store->ActOffline(true);
  DailyLeaderboardController& panel = OpenLeaderboard();
  Settle();
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 0 !"));
  ASSERT_TRUE(panel.cachedNote->IsActive());
  EXPECT_EQ(panel.cachedNote->GetComponentInChildren<TextLabel>(true)->Text(), "OFFLINE: ROWS AS LAST SEEN");

  // Going online does not by itself change what is drawn here; leaving the Global tab and
  // returning to it makes the panel read again, and the note must go with the old rows.
  world.store->ActOffline(false);
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/friendTab"));
  Settle();
  ASSERT_TRUE(TapPath("MenuLayer/DailyLeaderboard/panel/tabs/globalTab"));
  Settle();
  EXPECT_THAT(Rows(panel), ElementsAre("1 Ann 9", "2 Scenario Player 0 !"));
  EXPECT_FALSE(panel.cachedNote->IsActive()) << "rows read from the server";
}

}  // namespace
}  // namespace zr::testing
