// The settings menu as a player meets it: the colour-vision toggle with its
// preview tiles, the volumes stored as the sliders move, and the credits'
// links opened in the browser.

#include <gmock/gmock.h>

#include <string>

#include "board_drag/drag_tile.h"
#include "board_drag/previous_guess_location.h"
#include "common/preference_keys.h"
#include "menus/settings_menu_controller.h"
#include "menus/sliding_menu.h"
#include "platform/engine/image.h"
#include "shell/audio_utility.h"
#include "shell/loading_screen_controller.h"
#include "tests/scenarios/scenario_world.h"
#include "words/result_palette.h"

namespace zr::testing {
namespace {

// Drives the menu by object paths below the main menu scene. Controllers are looked up afresh on
// each use, so no test keeps one from a scene that has been rebuilt.
class SettingsMenuScenario : public ::testing::Test {
 protected:
  // The build count is taken before the move is asked for, so the wait cannot be satisfied by a
  // menu that was already up. The extra 0.05 s is ten frames past the slide, so that taps meet a
  // menu at rest. A failed ASSERT leaves only this helper, not the test that called it.
  void OpenSettings() {
    const int builds = world.mainMenuBuilds;
    world.services.loading->MoveToMainMenu();
    ASSERT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
    ASSERT_TRUE(world.Tap(Find("Page/MainMenuScreen/settingsButton")));
    world.RunFor(SlideSeconds + 0.05);
  }
  // A wrong path is reported with its name, and the first root is returned so that the reference
  // stays valid and the test can go on.
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find("MainMenuScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  SettingsMenuController& Menu() { return *Find("PanelLayer/SettingsMenu").GetComponent<SettingsMenuController>(); }
  SettingsTab& Tab() { return *Menu().settingsTabController; }
  bool Tap(const std::string& path) { return world.Tap(Find("PanelLayer/SettingsMenu/page/sheet/" + path)); }
  // The expected colours come from the same palette function the game has, so a change of palette
  // does not break these tests; only the choice between the two sets is checked.
  void ExpectPreview(bool colorVision) {
    EXPECT_EQ(Tab().correctTileImage->GetColor(), *ResultColor(Correctness::Correct, colorVision));
    EXPECT_EQ(Tab().existsTileImage->GetColor(), *ResultColor(Correctness::Exists, colorVision));
    EXPECT_EQ(Tab().toggleImage->IsActive(), colorVision);
  }

  ScenarioWorld world;
};

TEST_F(SettingsMenuScenario, TheToggleStoresColourVisionAndRecoloursThePreview) {
  // Stored before the menu is built, to show how a value other than 0 and 1 is read. The first tap
  // then turns 2 into 1 and the second gives 0, so the odd value does not come back.
  WritePref(world.preferences, PrefKeys::IsColorVision, 2);
  const int clicks = world.CountOf("ui_click");
  OpenSettings();
  EXPECT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Menu().CurrentTab(), SettingsMenuTabs::Settings);
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 3) << "each of the three tabs' look clicks on the first opening";
  EXPECT_TRUE(Menu().settingsTabArea->IsActive());
  EXPECT_FALSE(Menu().creditsTabArea->IsActive());
  ExpectPreview(false);  // 2 is not "on"

  ASSERT_TRUE(Tap("settingsTabArea/colorVisionToggle"));
  // No frame runs between the tap and these checks: the preference and the preview must both
  // change within the tap itself.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::IsColorVision), 1);
  ExpectPreview(true);
  ASSERT_TRUE(Tap("settingsTabArea/colorVisionToggle"));
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::IsColorVision), 0);
  ExpectPreview(false);

  // Escape closes the menu at once as far as IsOpen is concerned, without waiting for the slide
  // out.
  world.engine.Keys().Publish({KeyKind::Escape, 0});
  EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(SettingsMenuScenario, TheSlidersApplyAndStoreTheVolumesAndShowTheStoredOnes) {
  OpenSettings();
  EXPECT_FLOAT_EQ(Tab().bgmSlider->Value(), AudioUtility::Instance->GetBGMusicVolume());
  EXPECT_FLOAT_EQ(Tab().sfxSlider->Value(), AudioUtility::Instance->GetSFXVolume());
  // Moving a slider is enough to apply and store its volume; nothing else is pressed before the
  // checks.
  Tab().bgmSlider->SetValue(0);
  Tab().sfxSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(AudioUtility::Instance->GetBGMusicVolume(), 0);
  EXPECT_FLOAT_EQ(ReadPref(world.preferences, PrefKeys::BgMusicVolumeAdjustment), 0);
  EXPECT_FLOAT_EQ(ReadPref(world.preferences, PrefKeys::SfxMusicVolumeAdjustment), 0.25f);

  // Leaving it on the credits, the next opening comes back to the settings
  // with the sliders where the stored volumes are.
  ASSERT_TRUE(Tap("tabs/creditsTab"));
  ASSERT_TRUE(Tap("backButton"));
  world.RunFor(SlideSeconds + 0.05);
  // Changed while the menu is closed, so the slider still stands at 0.25. Finding 0.75 after the
  // next opening proves that the stored volume is read again each time.
  AudioUtility::Instance->ChangeSFXVolume(0.75f);
  ASSERT_TRUE(world.Tap(Find("Page/MainMenuScreen/settingsButton")));
  EXPECT_EQ(Menu().CurrentTab(), SettingsMenuTabs::Settings);
  EXPECT_FLOAT_EQ(Tab().sfxSlider->Value(), 0.75f);
}

TEST_F(SettingsMenuScenario, TheCreditsOpenThePrivacyPolicyAndTheTermsInTheBrowser) {
  OpenSettings();
  ASSERT_TRUE(Tap("tabs/creditsTab"));
  EXPECT_FALSE(Menu().settingsTabArea->IsActive());
  ASSERT_TRUE(Tap("creditsTabArea/privacyButton"));
  ASSERT_TRUE(Tap("creditsTabArea/termsButton"));
  // The whole list is compared, so an extra link, a repeated one or the wrong order fails too.
  EXPECT_EQ(world.webLinks.Opened(), (std::vector<std::string>{"https://zirurize.example/privacy-policy",
                                                               "https://zirurize.example/terms-and-conditions"}));
}

TEST_F(SettingsMenuScenario, OnTheBoardTheToggleRecoloursThePlayedTilesAndTheBankAtOnce) {
  GameplayControllerNew& board = world.OpenDaily(Difficulty::Medium);
  world.TypeAndSubmit("SLATE");  // S L A T E against CRANE: A and E are right
  // Waits until the first row holds all five tiles of the guess, then one more second so that the
  // colours are settled before the toggle changes them.
  ASSERT_TRUE(world.RunUntil([&] { return board.previousGuesses[0]->CurrentTiles().size() == 5; }));
  world.RunFor(1);
  // The same lookup as the fixture's Find, but below the board's scene.
  auto find = [&](const std::string& path) -> GameObject& {
    GameObject* found = world.engine.Find("TestGameScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  };
  ASSERT_TRUE(world.Tap(find("SettingsPage/settingsButton")));
  world.RunFor(SlideSeconds + 0.05);
  auto& menu = *find("SettingsMenu").GetComponent<SettingsMenuController>();
  ASSERT_TRUE(menu.IsOpen());
  // A tap reports whether it reached its target, so false means the menu took the pointer. The
  // last check of the slots would also show a Q that got through.
  EXPECT_FALSE(world.Tap(world.Spawner('Q').gameObject())) << "the open menu covers the board";

  ASSERT_TRUE(world.Tap(find("SettingsMenu/page/sheet/settingsTabArea/colorVisionToggle")));
  // Index 2 is the A of SLATE, which stands in the third place of CRANE too, so it is Correct. S
  // does not occur in CRANE, so its spawner takes the Incorrect colour of the same set.
  const DragTile& played = *board.previousGuesses[0]->CurrentTiles()[2];
  EXPECT_EQ(played.backgroundImage->GetColor(), *ResultColor(Correctness::Correct, true));
  EXPECT_EQ(world.Spawner('A').gameObject().GetComponent<Image>()->GetColor(),
            *ResultColor(Correctness::Correct, true));
  EXPECT_EQ(world.Spawner('S').gameObject().GetComponent<Image>()->GetColor(),
            *ResultColor(Correctness::Incorrect, true));

  ASSERT_TRUE(world.Tap(find("SettingsMenu/page/sheet/backButton")));
  world.RunFor(SlideSeconds + 0.05);
  EXPECT_FALSE(menu.IsOpen());
  // One C in the first slot shows that the board is free again and that the submitted guess has
  // left the slots empty.
  world.TapLetters("C");
  EXPECT_EQ(world.SlotLetters(), "C....") << "the board takes input again";
}

}  // namespace
}  // namespace zr::testing
