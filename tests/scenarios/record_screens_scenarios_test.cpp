// The daily and challenge screens as a player meets them from the main menu:
// the tabs, the statistics and bars, a daily locked behind its countdown and
// unlocked at zero, and a challenge that goes on after a solved word.

#include <chrono>
#include <string>

#include "menus/challenge_screen_controller.h"
#include "menus/daily_screen_controller.h"
#include "records/challenge_finished_popup.h"
#include "records/daily_finished_popup.h"
#include "accounts/friends_list_utility.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "shell/loading_screen_controller.h"
#include "tests/scenarios/menu_scenario.h"
#include "words/current_round_utility.h"

namespace zr::testing {
namespace {

using namespace std::chrono_literals;

// Takes whole minutes, so a caller that needs seconds adds them to the result, as with 23:59 plus
// 58s.
LocalTime At(date::year_month_day day, std::chrono::minutes time) { return LocalTime{date::local_days{day}} + time; }

// The helpers that open a screen build a new menu each time. References into an earlier menu
// should not be used after that; the tests fetch their screen and container again.
class RecordScreensScenario : public MenuScenario {
 protected:
  DailyScreenController& OpenDailyScreen() {
    OpenMainMenu();
    EXPECT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
    return *Menu().dailyScreen;
  }
  ChallengeScreenController& OpenChallengeScreen() {
    OpenMainMenu();
    EXPECT_TRUE(TapPath("Page/MainMenuScreen/challengeButton"));
    return *Menu().challengeScreen;
  }
  // The round-finished popup's back button, and the menu it returns to.
  void BackToMenu(const Button& back) {
    // Gives the popup a second to settle before its back button is tapped. The wait that follows
    // needs both conditions: a menu may already exist while the cover still hides it.
    world.RunFor(1);
    Tap(back);
    ASSERT_TRUE(world.RunUntil([&] { return world.MainMenu() != nullptr && world.CoverIsDown(); }));
  }
  bool Playable(const DailyContainer& daily) { return daily.playButton->Interactable(); }
  const std::string& Timer(const DailyContainer& daily) { return daily.timer->optionalLabel->Text(); }
  // Joins the counts in the order of the bars and puts a "*" behind each highlighted one. One word
  // solved in one guess gives "100000"; with that bar highlighted it would be "1*00000". Counts of
  // two digits would run together, so it suits small numbers only.
  std::string Bars(const std::vector<Handle<GuessDistribution>>& bars) {
    std::string counts;
    for (const auto& bar : bars) {
      counts += bar->countLabel->Text();
      if (bar->image->GetColor() == GuessDistribution::HighlightBarColor) counts += "*";
    }
    return counts;
  }
};

// Follows one daily through its whole lock: played, locked with a countdown, left alone by the
// other tabs, then free again at zero. The clock and the countdown are moved separately, since
// RunFor advances the countdown but not the world's clock.
TEST_F(RecordScreensScenario, ADailyPlayedTodayIsLockedUntilItsCountdownEndsWhileTheOthersStayReady) {
  DailyScreenController& screen = OpenDailyScreen();
  DailyContainer* daily = screen.mainContainer.Get();
  EXPECT_EQ(screen.CurrentDifficulty(), Difficulty::Medium) << "the screen opens on Medium";
  EXPECT_TRUE(screen.mediumTab->IsShownActive());
  EXPECT_FALSE(screen.easyTab->IsShownActive());
  EXPECT_EQ(Timer(*daily), "READY");
  EXPECT_TRUE(Playable(*daily));
  ASSERT_TRUE(Tap(*daily->playButton));
  GameplayControllerNew& board = world.WaitForBoard();
  EXPECT_EQ(world.services.rounds->GetCurrentRoundInfo()->Difficulty, Difficulty::Medium);
  EXPECT_FALSE(world.services.friends->IsListening()) << "the friends listener stops with the menu";
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return board.dailyPopup->statusLabel->Text() == "SUCCESS!"; }));
  BackToMenu(*board.dailyPopup->backButton);
  EXPECT_EQ(world.mainMenuBuilds, 2) << "the round returns to a fresh menu";
  EXPECT_TRUE(world.services.friends->IsListening()) << "which listens again";

  ASSERT_TRUE(TapPath("Page/MainMenuScreen/dailyButton"));
  // The container from before the round belonged to the old menu, so the pointer is taken again
  // from the new one.
  daily = Menu().dailyScreen->mainContainer.Get();
  EXPECT_EQ(daily->playsLabel->Text(), "1");
  EXPECT_EQ(daily->winPercLabel->Text(), "100");
  EXPECT_EQ(daily->streakLabel->Text(), "1");
  EXPECT_EQ(daily->maxLabel->Text(), "1");
  EXPECT_EQ(Bars(daily->guesses), "100000") << "one word in one guess, no bar highlighted";
  EXPECT_FALSE(Playable(*daily));
  EXPECT_EQ(daily->playText->Text(), DailyContainer::PlayedText);
  EXPECT_TRUE(daily->lockCaption->IsActive());
  EXPECT_EQ(Timer(*daily), "05:30:00") << "18:30 is 5 h 30 min before midnight";
  // Slightly more than a second, so that rounding in the frame times cannot leave the countdown
  // just short of its next step.
  world.RunFor(1.01);
  EXPECT_EQ(Timer(*daily), "05:29:59");
  Tap(*daily->playButton);
  EXPECT_FALSE(world.services.loading->isMovingScenes) << "a locked daily starts nothing";

  DailyScreenController& again = *Menu().dailyScreen;
  // All tabs share one container that is filled again for the chosen difficulty, so the same
  // pointer now shows Easy.
  ASSERT_TRUE(Tap(*again.easyTabButton));
  EXPECT_TRUE(again.easyTab->IsShownActive());
  EXPECT_EQ(Timer(*daily), "READY") << "Easy was not played today";
  EXPECT_TRUE(Playable(*daily));
  EXPECT_EQ(daily->playText->Text(), DailyContainer::PlayText);
  EXPECT_FALSE(daily->lockCaption->IsActive());
  EXPECT_EQ(daily->playsLabel->Text(), "0");
  // Silence on the tab already shown is the sign that the tap was ignored and the container not
  // filled again.
  const int clicks = world.CountOf("ui_click");
  ASSERT_TRUE(Tap(*again.easyTabButton));
  EXPECT_EQ(world.CountOf("ui_click"), clicks) << "tapping the tab shown changes nothing";

  // Two seconds before midnight the lock is decided again and lifts at zero.
  world.clock.SetLocalNow(At(date::year{2024} / 3 / 12, 23h + 59min) + 58s);
  // Coming back from Easy makes the container work out the lock anew, now from 23:59:58, which
  // leaves two seconds. Without a change of tab it would keep the countdown it had.
  ASSERT_TRUE(Tap(*again.mediumTabButton));
  EXPECT_EQ(Timer(*daily), "00:00:02");
  EXPECT_FALSE(Playable(*daily));
  world.RunFor(1.01);
  EXPECT_EQ(Timer(*daily), "00:00:01");
  // With the 1.01 s before, 2.01 s have passed, just over the two seconds left, so the lock lifts
  // without another tap or a new menu.
  world.RunFor(1);
  EXPECT_EQ(Timer(*daily), "READY");
  EXPECT_TRUE(Playable(*daily));
  EXPECT_EQ(daily->playText->Text(), DailyContainer::PlayText);
  // The countdown has ended but the world's clock still stands at 23:59:58, so it is moved to the
  // new day before the daily is started again.
  world.clock.SetLocalNow(At(date::year{2024} / 3 / 13, 0min));
  ASSERT_TRUE(Tap(*daily->playButton));
  world.WaitForBoard();
  EXPECT_EQ(world.services.rounds->GetCurrentRoundInfo()->Difficulty, Difficulty::Medium);
}

// Midnight is reached in real hours, not by subtracting clock times, so the days of 23 and 25
// hours need their own cases.
TEST_F(RecordScreensScenario, TheCountdownIsTheRealTimeToMidnightOnTheDaysClocksChange) {
  struct Case {
    date::year_month_day day;
    std::chrono::minutes time;
    const char* shown;
  };
  // On 31 March 01:00 is 23 h before midnight by the clock, and the skipped hour leaves 22. On 27
  // October 00:30 is 23 h 30 min before it, and the repeated hour makes 24 h 30 min. At 23:30 the
  // change is over, so the plain difference holds.
  const Case cases[] = {
      {date::year{2024} / 3 / 31, 1h, "22:00:00"},          // clocks go forward at 02:00
      {date::year{2024} / 10 / 27, 30min, "24:30:00"},      // clocks go back at 03:00
      {date::year{2024} / 10 / 27, 23h + 30min, "00:30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    world.clock.SetLocalNow(At(c.day, c.time));
    // Recorded directly instead of played, after the clock is set, so that the entry falls on the
    // day under test. It is a Hard entry, which is why the Hard tab is opened below.
    world.services.dailies->AddDailyEntry("CRANE", 3, true, Difficulty::Hard);
    DailyScreenController& screen = OpenDailyScreen();
    ASSERT_TRUE(Tap(*screen.hardTabButton));
    EXPECT_EQ(Timer(*screen.mainContainer), c.shown);
  }
}

// A challenge is a run of words, so a solved word must leave it open: the current count rises to 1
// while the finished runs stay at 0. The caption follows the run of the difficulty shown.
TEST_F(RecordScreensScenario, TheChallengeScreenSaysNewGameUntilAWordIsSolvedThenContinue) {
  ChallengeScreenController& screen = OpenChallengeScreen();
  ChallengeContainer* challenge = screen.mainContainer.Get();
  EXPECT_TRUE(screen.mediumTab->IsShownActive());
  EXPECT_EQ(challenge->newGameText->Text(), "NEW GAME");
  EXPECT_EQ(challenge->finishedRuns->Text(), "0");
  EXPECT_EQ(challenge->currentLabel->Text(), "0");
  ASSERT_TRUE(Tap(*challenge->playButton));
  GameplayControllerNew& board = world.WaitForBoard();
  EXPECT_EQ(world.services.rounds->GetCurrentRoundInfo()->RoundType, RoundType::Challenge);
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return board.challengePopup->statusLabel->Text() == "SUCCESS!"; }));
  BackToMenu(*board.challengePopup->backButton);

  ASSERT_TRUE(TapPath("Page/MainMenuScreen/challengeButton"));
  ChallengeScreenController& after = *Menu().challengeScreen;
  challenge = after.mainContainer.Get();
  EXPECT_EQ(challenge->newGameText->Text(), "CONTINUE") << "a run is under way";
  EXPECT_EQ(challenge->currentLabel->Text(), "1");
  EXPECT_EQ(challenge->finishedRuns->Text(), "0");
  EXPECT_EQ(Bars(challenge->guesses), "100000");
  // The run belongs to Medium alone, so Hard offers a new game and going back to Medium offers to
  // continue.
  ASSERT_TRUE(Tap(*after.hardTabButton));
  EXPECT_EQ(challenge->newGameText->Text(), "NEW GAME") << "no run at Hard";
  EXPECT_TRUE(challenge->playButton->Interactable()) << "a challenge is never locked";
  ASSERT_TRUE(Tap(*after.mediumTabButton));
  EXPECT_EQ(challenge->newGameText->Text(), "CONTINUE");
  ASSERT_TRUE(Tap(*challenge->playButton));
  world.WaitForBoard();
  const CurrentRoundInfo& round = *world.services.rounds->GetCurrentRoundInfo();
  EXPECT_EQ(round.RoundType, RoundType::Challenge);
  EXPECT_EQ(round.Difficulty, Difficulty::Medium);
  // Starting the next word keeps the count at 1; a run begun afresh would show 0.
  EXPECT_EQ(world.services.challenges->GetChallengeGroupInfo(Difficulty::Medium).current, "1")
      << "the run goes on";
}

}  // namespace
}  // namespace zr::testing
