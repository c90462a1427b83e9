// The coins menu as a player meets it: the day's three coin adverts, each
// paying 25 coins with the burst when its reward arrives, the button that
// stops at 0 and the allowance renewed after local midnight.

#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "menus/coins_menu_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/sliding_menu.h"
#include "shell/loading_screen_controller.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// Plays the coins menu through a simulated world in which the test controls the clock, the adverts
// and the frames. A test opens the main menu first, since the coins button belongs to that scene,
// then slides the coins menu in and taps its advert button. Showing an advert already spends one
// of the day's three; the 25 coins come with the later reward event, so the stored count, the
// label and the balance are checked apart. All helpers work on the one world of the fixture and
// look objects up by path in the current scene.
class CoinsMenuScenario : public ::testing::Test {
 protected:
  CoinsMenuScenario() {
    // 18:30 in Berlin: 5 h 30 min to the next local midnight.
    world.clock.SetTimeZone("Europe/Berlin");
    // The local day starts at midnight of 12 March, so adding 18 h and 30 min gives 18:30, and
    // 24:00 is 5 h 30 min away.
    world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 12}} + 18h + 30min);
  }

  void OpenMainMenu() {
    // The count is read before the move, so a menu built earlier in the same test cannot end the
    // wait: on a second call the count must rise again and the cover must be down.
    const int builds = world.mainMenuBuilds;
    world.services.loading->MoveToMainMenu();
    ASSERT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
  }
  // A missing path is recorded as a failure and the first root stands in for it, so the caller
  // still gets a valid reference and the message names the path.
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find("MainMenuScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  // Looked up again at each call, so after the main menu is rebuilt this is the menu of the new
  // scene and not the old one.
  CoinsMenuController& Menu() { return *Find("PanelLayer/CoinsMenu").GetComponent<CoinsMenuController>(); }
  GameObject& AdButton() { return Find("PanelLayer/CoinsMenu/page/sheet/adButton"); }
  // Opens the coins menu from the main menu and lets it slide into place.
  void OpenCoinsMenu() {
    ASSERT_TRUE(world.Tap(Find("Page/MainMenuScreen/menus/coinsButton")));
    // The extra 0.05 s carries the run past the end of the slide, because the position is later
    // compared with exactly (0, 0).
    world.RunFor(SlideSeconds + 0.05);
  }
  // Reads what the player sees. The stored count can already be lower while this text still shows
  // the old number.
  std::string Remaining() { return Menu().remainingAdWatchesLabel->Text(); }
  const std::string& Unit() const { return world.platform->settings.coinAdUnitId; }
  // Taps the advert button with an advert ready; the advert shows.
  void WatchAdvert() {
    // The advert must be ready before the tap. The shows are counted around the tap, so exactly
    // one new show is required whatever earlier calls added.
    world.adverts.SetReady(AdKind::Rewarded, Unit(), true);
    const int shown = world.adverts.CountOf("ShowRewarded " + Unit());
    ASSERT_TRUE(world.Tap(AdButton()));
    ASSERT_EQ(world.adverts.CountOf("ShowRewarded " + Unit()), shown + 1);
  }
  void Fire(AdEvent event) { world.adverts.Fire(AdKind::Rewarded, event, Unit()); }
  int Coins() const { return world.services.accounts->GetCoins(); }

  ScenarioWorld world;
};

TEST_F(CoinsMenuScenario, ThreeAdvertsPayTwentyFiveEachThenTheButtonStopsUntilAfterMidnight) {
  OpenMainMenu();
  // The mark is found before the menu opens, so the same object is seen lit and then unlit.
  GameObject& coinsMark = Find("Page/MainMenuScreen/menus/coinsButton/ExclamationPoint");
  ASSERT_TRUE(coinsMark.IsActiveInHierarchy()) << "the allowance was never renewed";
  OpenCoinsMenu();
  EXPECT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Find("PanelLayer/CoinsMenu").rectTransform().Position(), (Vec2{0, 0})) << "slid into place";
  EXPECT_FALSE(coinsMark.IsActiveInHierarchy()) << "the mark moves onto the advert button";
  EXPECT_TRUE(Find("PanelLayer/CoinsMenu/page/sheet/adButton/ExclamationPoint").IsActiveInHierarchy());
  EXPECT_EQ(Remaining(), "3");
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::RemainingCoinAds), 3);

  for (int watched = 1; watched <= 3; ++watched) {
    SCOPED_TRACE(watched);
    WatchAdvert();
    EXPECT_FALSE(Find("PanelLayer/CoinsMenu/page/sheet/adButton/ExclamationPoint").IsActiveInHierarchy());
    // Checked before the reward is fired, which separates spending from paying. In the second pass
    // the preference reads 1 here while the balance is still 25; the reward then brings 50 coins
    // and the label \"1\".
    EXPECT_EQ(ReadPref(world.preferences, PrefKeys::RemainingCoinAds), 3 - watched) << "spent when shown";
    const int explosions = world.CountOf("coin_explosion");
    // Roots are counted just before the reward, so the burst has to be the one root object it
    // adds.
    const auto roots = world.engine.Roots().size();
    Fire(AdEvent::RewardReceived);
    EXPECT_EQ(Coins(), 25 * watched);
    EXPECT_EQ(Remaining(), std::to_string(3 - watched));
    EXPECT_EQ(world.CountOf("coin_explosion"), explosions + 1);
    EXPECT_EQ(world.engine.Roots().size(), roots + 1) << "the coin burst";
    Fire(AdEvent::Hidden);
    // The header does not jump to the new balance, so its text is read only after it has had time
    // to count up.
    world.RunFor(2.5);
    EXPECT_EQ(Menu().infoContainer->coinsText->Text(), std::to_string(25 * watched)) << "the header counts up";
  }
  Button& button = *AdButton().GetComponent<Button>();
  EXPECT_FALSE(button.Interactable()) << "none left today";
  // With an advert ready, the used-up allowance is what keeps the tap from showing a fourth one.
  world.adverts.SetReady(AdKind::Rewarded, Unit(), true);
  world.Tap(AdButton());
  EXPECT_EQ(world.adverts.CountOf("ShowRewarded " + Unit()), 3) << "the dimmed button does not react";

  // Back, and after local midnight a new scene: three again.
  ASSERT_TRUE(world.Tap(Find("PanelLayer/CoinsMenu/page/sheet/backButton")));
  EXPECT_FALSE(Menu().IsOpen());
  // One minute past midnight on 13 March is a new local day. The clock moves before the main menu
  // is built again, as the new scene is where the renewed allowance is expected.
  world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 13}} + 0h + 1min);
  OpenMainMenu();
  OpenCoinsMenu();
  EXPECT_EQ(Remaining(), "3");
  EXPECT_TRUE(AdButton().GetComponent<Button>()->Interactable());
  WatchAdvert();
  // Showing one advert on the new day takes the renewed 3 down to 2.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::RemainingCoinAds), 2);
}

TEST_F(CoinsMenuScenario, AnAdvertClosedBeforeItsRewardSpendsOneAndPaysNothing) {
  OpenMainMenu();
  OpenCoinsMenu();
  const int explosions = world.CountOf("coin_explosion");
  WatchAdvert();
  // The advert is hidden with no reward event before it, so the balance stays 0 although the
  // allowance has dropped from 3 to 2.
  Fire(AdEvent::Hidden);
  world.RunFor(2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(world.CountOf("coin_explosion"), explosions);
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::RemainingCoinAds), 2);
  EXPECT_EQ(Remaining(), "3") << "the label keeps its number until the menu opens again";
  EXPECT_TRUE(world.adverts.CountOf("LoadRewarded " + Unit()) >= 2) << "the next advert loads at once";

  // Escape closes the menu; opening it again shows the count.
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  // The menu counts as closed right after the key, while its object is expected to be inactive
  // only once the slide out has run.
  EXPECT_FALSE(Menu().IsOpen());
  world.RunFor(SlideSeconds + 0.05);
  EXPECT_FALSE(Find("PanelLayer/CoinsMenu").IsActive());
  OpenCoinsMenu();
  EXPECT_EQ(Remaining(), "2");
}

}  // namespace
}  // namespace zr::testing
