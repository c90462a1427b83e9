// The main menu as a signed-up player meets it: the attention marks, the
// screens that replace each other under the back button, and the friends
// listener.

#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "common/preference_keys.h"
#include "menus/challenge_screen_controller.h"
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

class MainMenuScenario : public ::testing::Test {
 protected:
  MainMenuScenario() {
    // 18:30 in Berlin: 5 h 30 min to the next local midnight.
    world.clock.SetTimeZone("Europe/Berlin");
    world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 12}} + 18h + 30min);
  }

  // Moves to the main menu as the login page does and waits until it shows.
  MainMenuController& OpenMainMenu() {
    const int builds = world.mainMenuBuilds;
    world.services.loading->MoveToMainMenu();
    EXPECT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
    return *Menu();
  }
  MainMenuController* Menu() { return world.MainMenu(); }
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find("MainMenuScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  bool TapPath(const std::string& path) { return world.Tap(Find(path)); }
  bool Marked(const std::string& button) {
    return Find("Page/MainMenuScreen/menus/" + button + "/ExclamationPoint").IsActiveInHierarchy();
  }

  ScenarioWorld world;
};

TEST_F(MainMenuScenario, FirstMenuShowsBothMarksAndTheNextHidesTheThemesMark) {
  const int catalogue = world.services.themes->GetThemesTotal();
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
  WritePref(world.preferences, PrefKeys::TotalThemes, catalogue + 5);
  OpenMainMenu();
  EXPECT_FALSE(Marked("coinsButton"));
  EXPECT_FALSE(Marked("themeButton"));
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::TotalThemes), catalogue + 5);

  // A new day makes the allowance due again.
  world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 13}} + 7h);
  OpenMainMenu();
  EXPECT_TRUE(Marked("coinsButton"));
}

TEST_F(MainMenuScenario, TheHeaderAndTheScreensReplaceEachOtherUnderTheBackButton) {
  world.services.accounts->GiveCoins(1234567);
  MainMenuController& menu = OpenMainMenu();
  EXPECT_EQ(menu.infoContainer->nameText->Text(), "Scenario Player");
  EXPECT_EQ(menu.infoContainer->coinsText->Text(), "1,234,567");
  GameObject& back = menu.exitButton->gameObject();
  EXPECT_FALSE(back.IsActive());
  EXPECT_TRUE(menu.mainMenuScreen->IsActive());

  const int clicks = world.CountOf("ui_click");
  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 4) << "the menu's click and one from each of the three tabs";
  EXPECT_TRUE(back.IsActive());
  EXPECT_FALSE(menu.mainMenuScreen->IsActive());
  EXPECT_TRUE(Find("Page/DailyScreen").IsActive());
  EXPECT_FALSE(Find("Page/ChallengeScreen").IsActive());

  ASSERT_TRUE(world.Tap(back));
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 6) << "the back button clicks twice";
  EXPECT_FALSE(back.IsActive());
  EXPECT_TRUE(menu.mainMenuScreen->IsActive());
  EXPECT_FALSE(Find("Page/DailyScreen").IsActive());

  ASSERT_TRUE(TapPath("Page/MainMenuScreen/challengeButton"));
  EXPECT_TRUE(Find("Page/ChallengeScreen").IsActive());
  EXPECT_FALSE(Find("Page/DailyScreen").IsActive());
  EXPECT_EQ(menu.challengeScreen->mainContainer->newGameText->Text(), "NEW GAME");
  const int beforeEscape = world.CountOf("ui_click");
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  EXPECT_TRUE(menu.mainMenuScreen->IsActive()) << "Escape presses the back button";
  EXPECT_EQ(world.CountOf("ui_click"), beforeEscape + 2);
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  EXPECT_EQ(world.CountOf("ui_click"), beforeEscape + 2) << "on the main menu there is nothing to go back from";
}

TEST_F(MainMenuScenario, TheFriendsListenerRunsExactlyWhileTheMenuDoes) {
  EXPECT_FALSE(world.services.friends->IsListening());
  OpenMainMenu();
  EXPECT_TRUE(world.services.friends->IsListening());
  world.services.rounds->StartDailyRound(Difficulty::Hard);
  world.services.loading->MoveToTestGameScene();
  world.WaitForBoard();
  EXPECT_FALSE(world.services.friends->IsListening());
}

}  // namespace
}  // namespace zr::testing
