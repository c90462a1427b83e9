// The main menu as a signed-up player meets it: the attention marks, the
// screens that replace each other under the back button, the panels of menus
// still to come, the daily lock, and a round started from the daily screen
// that comes back to the menu.

#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "common/preference_keys.h"
#include "menus/coming_soon_panel.h"
#include "menus/daily_screen_controller.h"
#include "menus/main_menu_controller.h"
#include "records/daily_finished_popup.h"
#include "records/dailies_utility.h"
#include "shell/loading_screen_controller.h"
#include "shop/coin_ad_utility.h"
#include "shop/theme_utility.h"
#include "tests/scenarios/scenario_world.h"
#include "words/current_round_utility.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh world with its own clock, store and preferences, so marks, locks and
// click counts start anew and no test depends on another.
class MainMenuScenario : public ::testing::Test {
 protected:
  MainMenuScenario() {
    // 18:30 in Berlin: 5 h 30 min to the next local midnight.
    world.clock.SetTimeZone("Europe/Berlin");
    // The date lies outside the days when the clocks change, so the time left to midnight is the
    // plain difference, 24:00 - 18:30 = 05:30.
    world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 12}} + 18h + 30min);
  }

  // Moves to the main menu as the login page does and waits until it shows.
  MainMenuController& OpenMainMenu() {
    // Taken before the move, because an earlier menu may still be live when this is called again.
    // Waiting for the count to rise, and not just for a menu to exist, makes sure that the one
    // returned is the new one.
    const int builds = world.mainMenuBuilds;
    world.services.loading->MoveToMainMenu();
    EXPECT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
    return *Menu();
  }
  MainMenuController* Menu() { return world.MainMenu(); }
  // Returns a reference, so a missing path needs some object to stand in: the test is marked as
  // failed and goes on with the first root object. Inactive objects are found too, which the
  // checks for hidden screens rely on.
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find("MainMenuScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  bool TapPath(const std::string& path) { return world.Tap(Find(path)); }
  // Asks for the whole chain of parents, so a mark that is switched on under a hidden screen does
  // not count as shown.
  bool Marked(const std::string& button) {
    return Find("Page/MainMenuScreen/menus/" + button + "/ExclamationPoint").IsActiveInHierarchy();
  }

  ScenarioWorld world;
};

// The two marks follow different rules. Opening the menu itself stores the number of themes and so
// uses up the themes mark, while the coins mark stays until the allowance is renewed elsewhere.
TEST_F(MainMenuScenario, FirstMenuShowsBothMarksAndTheNextHidesTheThemesMark) {
  const int catalogue = world.services.themes->GetThemesTotal();
  // On a fresh device the stored count is -1, which is below any catalogue size and so makes every
  // theme new.
  ASSERT_EQ(ReadPref(world.preferences, PrefKeys::TotalThemes), -1);
  OpenMainMenu();
  EXPECT_TRUE(Marked("themeButton")) << "a fresh device has not been told about any theme";
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::TotalThemes), catalogue);
  EXPECT_TRUE(Marked("coinsButton")) << "the coin allowance was never renewed";

  OpenMainMenu();
  EXPECT_FALSE(Marked("themeButton"));
  EXPECT_TRUE(Marked("coinsButton")) << "checking does not renew the allowance";

  // The coins menu renews the allowance when it opens; a catalogue that
  // shrank never shows the mark nor lowers the number.
  world.services.coinAds->GetHowManyRemainingCoinAdsLeft();
  // A stored count above the catalogue's stands for one that shrank: with 10 themes now, 15 would
  // be stored. The menu must leave the 15 as it is.
  WritePref(world.preferences, PrefKeys::TotalThemes, catalogue + 5);
  OpenMainMenu();
  EXPECT_FALSE(Marked("coinsButton"));
  EXPECT_FALSE(Marked("themeButton"));
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::TotalThemes), catalogue + 5);

  // A new day makes the allowance due again.
  world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 13}} + 7h);
  // The marks are decided when a menu is built, so the new day is checked on a menu opened after
  // the clock has moved.
  OpenMainMenu();
  EXPECT_TRUE(Marked("coinsButton"));
}

TEST_F(MainMenuScenario, TheHeaderAndTheScreensReplaceEachOtherUnderTheBackButton) {
  // Given before the menu opens, so the header has to show the amount from its first display, with
  // separators between the thousands.
  world.services.accounts->GiveCoins(1234567);
  MainMenuController& menu = OpenMainMenu();
  EXPECT_EQ(menu.infoContainer->nameText->Text(), "Scenario Player");
  EXPECT_EQ(menu.infoContainer->coinsText->Text(), "1,234,567");
  GameObject& back = menu.exitButton->gameObject();
  EXPECT_FALSE(back.IsActive());
  EXPECT_TRUE(menu.mainMenuScreen->IsActive());

  // The base for both counts below: the daily button adds one click and the back button two, which
  // makes three in all.
  const int clicks = world.CountOf("ui_click");
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 1);
  EXPECT_TRUE(back.IsActive());
  EXPECT_FALSE(menu.mainMenuScreen->IsActive());
  EXPECT_TRUE(Find("Page/DailyScreen").IsActive());
  EXPECT_FALSE(Find("Page/ChallengeScreen").IsActive());

  ASSERT_TRUE(world.Tap(back));
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 3) << "the back button clicks twice";
  EXPECT_FALSE(back.IsActive());
  EXPECT_TRUE(menu.mainMenuScreen->IsActive());
  EXPECT_FALSE(Find("Page/DailyScreen").IsActive());

  ASSERT_TRUE(TapPath("Page/MainMenuScreen/challengeButton"));
  EXPECT_TRUE(Find("Page/ChallengeScreen").IsActive());
  EXPECT_FALSE(Find("Page/DailyScreen").IsActive());
  EXPECT_EQ(Find("Page/ChallengeScreen/rowMEDIUM/statusMEDIUM").GetComponent<TextLabel>()->Text(), "NEW GAME");
  // Counted afresh, so the two clicks expected next can come only from Escape taking the same way
  // as the back button. The second Escape must leave the count where it is.
  const int beforeEscape = world.CountOf("ui_click");
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  EXPECT_TRUE(menu.mainMenuScreen->IsActive()) << "Escape presses the back button";
  EXPECT_EQ(world.CountOf("ui_click"), beforeEscape + 2);
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  EXPECT_EQ(world.CountOf("ui_click"), beforeEscape + 2) << "on the main menu there is nothing to go back from";
}

// Both buttons share one panel, which takes its title from the button. The panel counts as open or
// closed from the moment of the tap, while its position and its active state follow only when the
// slide has ended.
TEST_F(MainMenuScenario, MenusNotBuiltYetOpenTheComingSoonPanelAndNothingElse) {
  OpenMainMenu();
  struct Placeholder {
    const char* button;
    const char* title;
  };
  const Placeholder placeholders[] = {{"menus/leaderboardButton", "LEADERBOARDS"},
                                      {"menus/friendsButton", "FRIENDS"}};
  GameObject& panelObject = Find("PanelLayer/ComingSoonPanel");
  ComingSoonPanel& panel = *panelObject.GetComponent<ComingSoonPanel>();
  for (const Placeholder& placeholder : placeholders) {
    SCOPED_TRACE(placeholder.button);
    ASSERT_TRUE(TapPath(std::string("Page/MainMenuScreen/") + placeholder.button));
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Title(), placeholder.title);
    // The position is checked only after the full slide and a small margin; any earlier the panel
    // would still be on its way.
    world.RunFor(ComingSoonPanel::SlideSeconds + 0.05);
    EXPECT_EQ(panelObject.rectTransform().Position(), (Vec2{0, 0})) << "slid into place";
    // The panel covers the menu: a tap on the daily button lands on it.
    EXPECT_FALSE(TapPath("Page/MainMenuScreen/dailyButton"));
    EXPECT_TRUE(Find("Page/MainMenuScreen").IsActive());
    // Compared as a std::string, since two char pointers would compare by address and not by their
    // letters. The friends panel is closed with Escape and the leaderboard panel with its button,
    // so both ways are covered.
    if (placeholder.title == std::string("FRIENDS")) {
      // Escape closes the panel, and the menu under it stays.
      world.engine.Keys().Publish({KeyKind::Escape, 0});
    } else {
      ASSERT_TRUE(TapPath("PanelLayer/ComingSoonPanel/panel/backButton"));
    }
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_TRUE(Find("Page/MainMenuScreen").IsActive());
    world.RunFor(ComingSoonPanel::SlideSeconds + 0.05);
    // The object is switched off only at the end of the slide out, although the panel already
    // counted as closed before it.
    EXPECT_FALSE(panelObject.IsActive());
  }
}

TEST_F(MainMenuScenario, APlayedDailyIsLockedUntilMidnightAndARoundReturnsToTheMenu) {
  OpenMainMenu();
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  for (const char* difficulty : {"EASY", "MEDIUM", "HARD"}) {
    EXPECT_EQ(Find(std::string("Page/DailyScreen/row") + difficulty + "/status" + difficulty).GetComponent<TextLabel>()->Text(), "READY");
  }
  ASSERT_TRUE(TapPath("Page/DailyScreen/rowMEDIUM/playMEDIUM"));
  GameplayControllerNew& board = world.WaitForBoard();
  EXPECT_EQ(world.services.rounds->GetCurrentRoundInfo()->Difficulty, Difficulty::Medium);
  EXPECT_FALSE(world.services.friends->IsListening()) << "the listener stops with the menu";
  world.TypeAndSubmit("CRANE");
  // The result comes some time after the guess is submitted, so the test waits for the popup's
  // text before it goes on to the back button.
  ASSERT_TRUE(world.RunUntil([&] { return board.dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
  world.RunFor(1);
  world.Tap(board.dailyPopup->backButton->gameObject());
  ASSERT_TRUE(world.RunUntil([&] { return Menu() != nullptr && world.CoverIsDown(); }));
  // One build from the opening above and one from the return: the menu is made anew, not kept
  // behind the round.
  EXPECT_EQ(world.mainMenuBuilds, 2);
  EXPECT_TRUE(world.services.friends->IsListening()) << "and starts again with the new menu";

  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  // Looked up again because the rows belong to the new menu; objects found before the round
  // belonged to the old one.
  Button& medium = *Find("Page/DailyScreen/rowMEDIUM/playMEDIUM").GetComponent<Button>();
  const TextLabel& status = *Find("Page/DailyScreen/rowMEDIUM/statusMEDIUM").GetComponent<TextLabel>();
  EXPECT_FALSE(medium.Interactable());
  EXPECT_EQ(status.Text(), GenericTimespanTimer::Format(world.clock.TimeUntilNextLocalMidnight()));
  EXPECT_EQ(Find("Page/DailyScreen/rowEASY/statusEASY").GetComponent<TextLabel>()->Text(), "READY");
  world.Tap(medium.gameObject());
  EXPECT_FALSE(world.services.loading->isMovingScenes) << "a locked daily starts nothing";
  world.RunFor(1.05);
  const std::string afterOneSecond = status.Text();
  // RunFor moves the engine's time but not the world's clock, so the time to midnight is still the
  // same here. The label is one second lower because it counts down by itself from the value it
  // was given.
  EXPECT_EQ(afterOneSecond, GenericTimespanTimer::Format(world.clock.TimeUntilNextLocalMidnight() - 1s))
      << "the countdown keeps its own time";

  // The lock belongs to one difficulty, so Easy can still be played on the same day.
  ASSERT_TRUE(TapPath("Page/DailyScreen/rowEASY/playEASY"));
  world.WaitForBoard(2);
  EXPECT_EQ(world.services.rounds->GetCurrentRoundInfo()->Difficulty, Difficulty::Easy);
}

TEST_F(MainMenuScenario, TheFriendsListenerRunsExactlyWhileTheMenuDoes) {
  EXPECT_FALSE(world.services.friends->IsListening());
  OpenMainMenu();
  EXPECT_TRUE(world.services.friends->IsListening());
  // The round is chosen before the scene changes, in the order that play from the menu follows, so
  // the board finds a current round when it loads.
  world.services.rounds->StartDailyRound(Difficulty::Hard);
  world.services.loading->MoveToTestGameScene();
  world.WaitForBoard();
  EXPECT_FALSE(world.services.friends->IsListening());
}

}  // namespace
}  // namespace zr::testing
