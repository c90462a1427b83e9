// Daily rounds on the tile-drag board, played through the real scene: the
// submit sequence's waits, the coins, the record, the finished popup and the
// result text on the clipboard.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "accounts/account_utility.h"
#include "round/tutorial_popup.h"
#include "records/dailies_utility.h"
#include "common/generic_utility.h"
#include "shell/loading_screen_controller.h"
#include "records/daily_finished_popup.h"
#include "records/guess_distribution.h"
#include "shell/error_popup_controller.h"
#include "shell/info_container.h"
#include "common/preference_keys.h"
#include "tests/scenarios/scenario_world.h"
#include "words/result_palette.h"
#include "words/word_utility.h"

namespace zr::testing {
namespace {

// Plays whole daily rounds by typing words on the board and stepping the engine frame by frame, so
// waits are checked to the exact frame. The answers are CRANE for Medium and PLANET for Hard.
// Submitting blocks the board, the reveal runs, and then the board either opens again for the next
// guess or the round ends with the popup, the coins, the record and the copied result. The tests
// take the popup's status text as the sign that a round is over, and use the buttons and counters
// only after that.
constexpr std::string_view G = "\U0001F7E9";  // Correct
constexpr std::string_view Y = "\U0001F7E8";  // Exists
constexpr std::string_view W = "\u2B1C";      // Incorrect

// Each square is a UTF-8 string of several bytes, so the squares are handled as views and not as
// characters. A space goes before each square but the first: Row({W, G}) is the white square, a
// space and the green one, and an empty list gives an empty string.
std::string Row(std::initializer_list<std::string_view> squares) {
  std::string row;
  for (auto square : squares) {
    if (!row.empty()) row += ' ';
    row += square;
  }
  return row;
}

// Plays a guess that leaves the round open and waits until the board takes
// input again.
void PlayOpenGuess(ScenarioWorld& world, std::string_view word) {
  world.TypeAndSubmit(word);
  // Use this only for a guess that neither wins nor is the last one: a finished board stays
  // blocked, so the wait would fail. The press itself blocks the board, so the wait cannot end
  // before the guess has been dealt with.
  ASSERT_TRUE(world.RunUntil([&] { return !world.Board().IsInputBlocked(); })) << "the board stayed blocked";
}

// The text is empty until the popup opens and then reads SUCCESS! or FAILURE!, which makes it the
// tests' signal for the end of a round.
std::string PopupStatus(const GameplayControllerNew& board) { return board.dailyPopup->statusLabel->Text(); }

// A new fixture object is made for each test, so balance, records, clipboard and counters do not
// carry over from one test to the next.
class DailyRoundScenario : public ::testing::Test {
 protected:
  ScenarioWorld world;
};

TEST_F(DailyRoundScenario, MediumDailyWonAtTheThirdGuess) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  // Taken before the first guess, so the later check measures what this round alone paid. A Medium
  // win pays 100 at the first guess, 75 at the second and 50 at the third.
  const int balanceBefore = world.services.accounts->GetCoins();
  PlayOpenGuess(world, "SLATE");
  PlayOpenGuess(world, "TRACE");

  world.TypeAndSubmit("CRANE");
  EXPECT_FALSE(board.submitButton->Interactable()) << "a second submit must not start while one runs";
  EXPECT_TRUE(board.IsInputBlocked());
  // Five reveals 0.4 s apart, then 0.5 s: the round ends 2.5 s after the press.
  world.engine.RunFrames(ScenarioWorld::Frames(2.5) - 1);
  EXPECT_EQ(PopupStatus(board), "") << "the popup opened before the reveal was over";
  EXPECT_EQ(world.CountOf("win_round"), 0);
  // The run stopped one frame short and this is the missing one. At 5 ms a frame, 2.5 s are 500
  // frames: after 499 nothing has ended, and the 500th brings the sound, the popup and the coins
  // together.
  world.engine.RunFrames(1);
  EXPECT_EQ(world.CountOf("win_round"), 1);
  EXPECT_EQ(PopupStatus(board), "SUCCESS!");
  EXPECT_EQ(board.dailyPopup->gameTypeLabel->Text(), "DAILY - MEDIUM");
  EXPECT_EQ(board.dailyPopup->coinsLabel->Text(), "50");
  EXPECT_EQ(world.services.accounts->GetCoins(), balanceBefore + 50);

  const DailyGroup* group = world.services.dailies->GetDailyGroupByDifficulty(Difficulty::Medium);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->DailyEntries.size(), 1u);
  EXPECT_EQ(group->DailyEntries[0].Word, "CRANE");
  EXPECT_EQ(group->DailyEntries[0].Tries, 3);
  EXPECT_TRUE(group->DailyEntries[0].Correct);
  EXPECT_EQ(group->CurrentStreak, 1);
  EXPECT_TRUE(world.services.dailies->HasPlayerPlayedTodayByDifficulty(Difficulty::Medium));

  const auto& bars = board.dailyPopup->guesses;
  ASSERT_EQ(bars.size(), 6u);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // Bars are indexed from 0, so a win at the third guess lights the bar at index 2; the other
    // five keep the plain colour.
    const Color expected = i == 2 ? GuessDistribution::HighlightBarColor : GuessDistribution::BarColor;
    EXPECT_EQ(bars[i]->image->GetColor(), expected) << "bar " << i + 1;
  }

  // SLATE and TRACE against CRANE, then the answer; copied without a button.
  const std::string expected = "Zirurize! " + std::to_string(world.services.words->GetDaysSince()) +
                               ": Medium 3/6\n" + Row({W, W, G, W, G}) + "\n" + Row({W, G, G, Y, G}) + "\n" +
                               Row({G, G, G, G, G});
  // TRACE shows how the second row comes about: T is not in CRANE, R and A are in place, C is
  // there but at another position, and E is in place, which gives white, green, green, yellow,
  // green.
  ASSERT_EQ(world.clipboard.Texts().size(), 1u);
  EXPECT_EQ(world.clipboard.Texts()[0], expected);
  EXPECT_TRUE(board.IsInputBlocked()) << "a finished board takes no more input";
}

TEST_F(DailyRoundScenario, HardDailyLostAfterSixGuessesKeepsTheWordUp) {
  auto& board = world.OpenDaily(Difficulty::Hard);
  // Hard words have six letters, so the row has six slots; the number of guesses is six as well.
  ASSERT_EQ(board.guessDropZones.size(), 6u);
  const int balanceBefore = world.services.accounts->GetCoins();
  for (std::string_view word : {"PLANTS", "CANTER", "STREAM", "BRIDGE", "FOREST"}) PlayOpenGuess(world, word);
  // The board takes input again while the tiles are still flying to the history, so the fifth row
  // can only be counted after this wait.
  world.RunFor(2);  // the fifth guess lands
  for (std::size_t i = 0; i < board.previousGuesses.size(); ++i) {
    // Rows 0 to 4 hold six tiles each and the sixth row is still empty, because the last guess has
    // not been played.
    EXPECT_EQ(board.previousGuesses[i]->CurrentTiles().size(), i < 5 ? 6u : 0u) << "history row " << i;
  }
  EXPECT_EQ(world.SlotLetters(), "......");

  world.TypeAndSubmit("MOTHER");
  // Six reveals and 0.5 s, then the word, then 2 s before the popup.
  world.engine.RunFrames(ScenarioWorld::Frames(6 * 0.4 + 0.5));
  // Six reveals take 2.4 s, and with the 0.5 s the answer appears at 2.9 s. It uses the label that
  // otherwise carries the error messages.
  EXPECT_EQ(board.errorPopupController->label->Text(), "PLANET");
  EXPECT_EQ(world.CountOf("lose_round"), 1);
  // Again one frame short of the wait, so the popup must open exactly 2 s after the word appeared
  // and not merely some time later.
  world.engine.RunFrames(ScenarioWorld::Frames(2.0) - 1);
  EXPECT_EQ(PopupStatus(board), "") << "the lost round ended before its 2 s";
  world.engine.RunFrames(1);
  EXPECT_EQ(PopupStatus(board), "FAILURE!");
  EXPECT_EQ(board.dailyPopup->gameTypeLabel->Text(), "DAILY - HARD");
  // A lost Hard daily still pays, here 35 coins.
  EXPECT_EQ(world.services.accounts->GetCoins(), balanceBefore + 35);
  for (const auto& bar : board.dailyPopup->guesses) {
    EXPECT_EQ(bar->image->GetColor(), GuessDistribution::BarColor) << "a lost daily highlights no bar";
  }

  // The access with at() throws when nothing was copied, so the test fails here and does not read
  // an empty list.
  const std::string& text = world.clipboard.Texts().at(0);
  const std::string header =
      "Zirurize! " + std::to_string(world.services.words->GetDaysSince()) + ": Hard X/6";
  EXPECT_EQ(text.substr(0, header.size()), header);
  // Six line breaks mean one after the header and one between each pair of the six rows, with none
  // after the last row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;

  // The answer stays on screen: no timer takes the popup away.
  const Vec2 shown = board.errorPopupController->rectTransform().Position();
  // Far longer than the 2 s after which the message for a rejected word goes away, so a timer of
  // that kind would show up as a changed position.
  world.RunFor(5);
  EXPECT_EQ(board.errorPopupController->rectTransform().Position(), shown);
  EXPECT_EQ(board.errorPopupController->label->Text(), "PLANET");
  const DailyGroup* group = world.services.dailies->GetDailyGroupByDifficulty(Difficulty::Hard);
  ASSERT_EQ(group->DailyEntries.size(), 1u);
  EXPECT_FALSE(group->DailyEntries[0].Correct);
  // A lost round is recorded with all six tries, so Correct is what tells it from a win at the
  // sixth guess.
  EXPECT_EQ(group->DailyEntries[0].Tries, 6);
}

TEST_F(DailyRoundScenario, ARejectedWordUsesNoGuess) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  world.TypeAndSubmit("CRNAE");
  world.engine.RunFrames(1);
  EXPECT_EQ(board.errorPopupController->label->Text(), "WORD NOT IN THE LIST!");
  EXPECT_EQ(board.CurrentGuess(), 0);
  // A rejected word leaves the tiles in their slots and the board open, unlike an accepted guess,
  // whose tiles leave for the history.
  EXPECT_EQ(world.SlotLetters(), "CRNAE") << "the row stays for the player to fix";
  EXPECT_FALSE(board.IsInputBlocked());
  EXPECT_FALSE(board.submitButton->Interactable()) << "the same row cannot be sent again unchanged";

  // The message goes after its 2 s.
  world.RunFor(1);
  const Vec2 shown = board.errorPopupController->rectTransform().Position();
  // By now 3 s have passed since the rejection, one more than the message's 2 s. The banner is
  // judged by its position, which has to differ from the one it had while shown.
  world.RunFor(2);
  EXPECT_NE(board.errorPopupController->rectTransform().Position(), shown);

  // Three presses take E, A and N away and leave CR; the letters A, N, E then complete CRANE.
  // Changing the row is also what makes the submit button usable again.
  world.PressBackspace();
  world.PressBackspace();
  world.PressBackspace();
  world.TapLetters("ANE");
  EXPECT_TRUE(board.submitButton->Interactable());
  world.PressSubmit();
  EXPECT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  // The count is 1 after two submits, so the rejected word was not counted, and the pay is the
  // full 100 of a first-guess win.
  EXPECT_EQ(board.CurrentGuess(), 1);
  EXPECT_EQ(board.dailyPopup->coinsLabel->Text(), "100");
}

TEST_F(DailyRoundScenario, TheHeaderCountsUpInTwentyFiveStepsOfFifteenMilliseconds) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  const int before = world.services.accounts->GetCoins();
  world.TypeAndSubmit("CRANE");  // 100 coins
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  const auto& label = *board.infoContainer->coinsText;
  EXPECT_TRUE(board.infoContainer->gameObject().IsActive());
  // The account already holds the new balance at this moment; the header deliberately lags behind
  // it.
  EXPECT_EQ(label.Text(), std::to_string(before)) << "the count starts from the old balance";

  // The count waits 1 s, then changes every 15 ms (3 frames) for 25 steps.
  std::vector<int> changeFrames;
  std::string shown = label.Text();
  // The loop runs 1.6 s, or 320 frames, which leaves room after the last expected change: the
  // first falls on frame 203 and the 25th on frame 203 + 24 * 3 = 275. An extra step would
  // therefore be noticed.
  for (int frame = 1; frame <= ScenarioWorld::Frames(1.6); ++frame) {
    world.engine.RunFrames(1);
    // Steps are found by a change of text, so each step has to alter the number. The 100 coins
    // over 25 steps come to 4 a step on average.
    if (label.Text() != shown) {
      changeFrames.push_back(frame);
      shown = label.Text();
    }
  }
  ASSERT_EQ(changeFrames.size(), 25u);
  EXPECT_EQ(changeFrames.front(), ScenarioWorld::Frames(1.0 + 0.015));
  for (std::size_t i = 1; i < changeFrames.size(); ++i) {
    EXPECT_EQ(changeFrames[i] - changeFrames[i - 1], 3) << "step " << i;
  }
  EXPECT_EQ(label.Text(), std::to_string(before + 100));
  // Counted once for the whole run of 25 steps, not once for each step.
  EXPECT_EQ(world.CountOf("add_coins"), 1);
}

TEST_F(DailyRoundScenario, TheAdvertBonusIsPaidOnce) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  PlayOpenGuess(world, "SLATE");
  world.TypeAndSubmit("CRANE");  // 75 coins; the bonus is 38
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  world.RunFor(1);
  // The 75 coins of the round are already in this balance, so the later comparisons see the bonus
  // alone. Its 38 is half of 75, 37.5, rounded up.
  const int afterRound = world.services.accounts->GetCoins();

  auto& advertButton = *board.dailyPopup->onAdWatchButton;
  world.Tap(advertButton.gameObject());
  EXPECT_EQ(world.services.accounts->GetCoins(), afterRound) << "no advert was ready: nothing is paid";
  // A tap without an advert must not use up the offer, so the button stays usable for the next
  // try.
  EXPECT_TRUE(advertButton.Interactable());

  world.ReadyMultiplierAdvert();
  world.Tap(advertButton.gameObject());
  // The reward event pays, not the tap; it also brings the burst and switches the button off.
  world.RewardMultiplierAdvert();
  EXPECT_EQ(world.services.accounts->GetCoins(), afterRound + 38);
  EXPECT_EQ(world.CountOf("coin_explosion"), 1);
  EXPECT_FALSE(advertButton.Interactable());

  world.RewardMultiplierAdvert();  // a late second reward event
  // The second attempt goes through the whole sequence of ready, tap and reward, so both a
  // repeated event and a repeated tap have to leave the balance alone.
  world.ReadyMultiplierAdvert();
  world.Tap(advertButton.gameObject());
  world.RewardMultiplierAdvert();
  EXPECT_EQ(world.services.accounts->GetCoins(), afterRound + 38);
  world.RunFor(1.5);
  EXPECT_EQ(board.infoContainer->coinsText->Text(), std::to_string(afterRound + 38));
}

TEST_F(DailyRoundScenario, BackToTheMenuLeavesOnceWithAnUnforcedInterstitialOffer) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  // Starts the 8 minute gap between adverts. The interstitial is made ready too, so that after 7
  // minutes the gap is the reason why none is shown.
  world.services.generic->SetAdWatchTime();
  world.ReadyInterstitial();
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  world.RunFor(1);
  auto& back = board.dailyPopup->backButton->gameObject();
  world.clock.Advance(std::chrono::minutes(7));
  world.Tap(back);
  EXPECT_EQ(world.InterstitialsShown(), 0) << "within 8 minutes of the last advert an unforced offer shows nothing";
  EXPECT_TRUE(world.RunUntil([&] { return world.engine.Scenes().ActiveSceneName() == "MainMenuScene"; }));
  // Leaving the scene also clears the static board pointer, so code outside the scene does not
  // find the old board.
  EXPECT_EQ(GameplayControllerNew::Instance, nullptr);
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

TEST_F(DailyRoundScenario, ASecondBackPressDoesNotLeaveTwice) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  world.services.generic->SetAdWatchTime();
  world.ReadyInterstitial();
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  world.RunFor(1);
  // Nine minutes are past the 8 minute gap, so the first press does show an interstitial.
  world.clock.Advance(std::chrono::minutes(9));
  auto& back = board.dailyPopup->backButton->gameObject();
  world.Tap(back);
  // Another advert is made ready between the presses; without it a second offer would show nothing
  // and the count of 1 would prove little.
  world.ReadyInterstitial();
  world.Tap(back);
  EXPECT_EQ(world.InterstitialsShown(), 1);
  EXPECT_TRUE(world.RunUntil([&] { return world.engine.Scenes().ActiveSceneName() == "MainMenuScene"; }));
  // The additional 5 s give a second scene change time to appear as a second build of the main
  // menu.
  world.RunFor(5);
  EXPECT_EQ(world.mainMenuBuilds, 1);
  EXPECT_FALSE(world.services.loading->isMovingScenes);
}

TEST_F(DailyRoundScenario, ThePopupSharesTheResultAsTextAndAsAScreenshot) {
  auto& board = world.OpenDaily(Difficulty::Medium);
  world.TypeAndSubmit("CRANE");
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  world.RunFor(1);
  // The copied text serves as the reference: both ways of sharing have to send exactly the same
  // result.
  const std::string result = world.clipboard.Texts().at(0);

  world.Tap(board.dailyPopup->shareTextAndroidButton->gameObject());
  EXPECT_TRUE(world.shareSheet.Requests().empty()) << "the share waits for the end of the frame";
  world.engine.RunFrames(1);
  // The tap only asks for the share and the next frame carries it out, so the request list is
  // empty before that frame and has one entry after it.
  ASSERT_EQ(world.shareSheet.Requests().size(), 1u);
  EXPECT_EQ(world.shareSheet.Requests()[0].text, result);
  EXPECT_FALSE(world.shareSheet.Requests()[0].file.has_value());

  world.Tap(board.dailyPopup->screenshotButton->gameObject());
  world.engine.RunFrames(1);
  ASSERT_EQ(world.shareSheet.Requests().size(), 2u);
  const auto& shot = world.shareSheet.Requests()[1];
  EXPECT_EQ(shot.text, result);
  EXPECT_EQ(shot.subject, "ZIRURIZE!");
  ASSERT_TRUE(shot.file.has_value());
  // The screenshot is written to the cache folder under a fixed name, and the file has to exist by
  // the time the request is made.
  EXPECT_EQ(*shot.file, world.cacheFolder / "shared_img.png");
  EXPECT_TRUE(std::filesystem::exists(*shot.file));
}

TEST_F(DailyRoundScenario, TheOpenTutorialsExamplesTakeTheColourVisionPaletteAtOnce) {
  // The preference has to be 0 before the board opens, because opening the board is what shows the
  // tutorial.
  WritePref(world.preferences, PrefKeys::HasShowTutorial, 0);
  auto& board = world.OpenDaily(Difficulty::Medium);
  world.RunFor(2);  // opened and revealed
  TutorialPopup& tutorial = *board.tutorialPopup;
  ASSERT_EQ(tutorial.firstWordLetter->backgroundImage->GetColor(), *ResultColor(Correctness::Correct, false));
  // No frame runs between this write and the checks, so the repaint has to happen during the write
  // itself.
  WritePref(world.preferences, PrefKeys::IsColorVision, 1);
  EXPECT_EQ(tutorial.firstWordLetter->backgroundImage->GetColor(), *ResultColor(Correctness::Correct, true));
  EXPECT_EQ(tutorial.secondWordLetter->backgroundImage->GetColor(), *ResultColor(Correctness::Exists, true));
  EXPECT_EQ(tutorial.thirdWordLetter->backgroundImage->GetColor(), *ResultColor(Correctness::Incorrect, true));
}

TEST_F(DailyRoundScenario, TheFirstRoundOnADeviceOpensTheTutorialOnce) {
  WritePref(world.preferences, PrefKeys::HasShowTutorial, 0);
  auto& board = world.OpenDaily(Difficulty::Medium);
  // The mark is stored when the tutorial opens, not when the player closes it.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::HasShowTutorial), 1);
  world.RunFor(2);
  // A tap returns false when it does not reach its target, which is how the test sees that the
  // board is covered.
  EXPECT_FALSE(world.Tap(world.Spawner('C').gameObject())) << "the open tutorial covers the board";
  board.tutorialPopup->CloseTutorial();
  world.RunFor(2);
  world.TapLetters("CRANE");
  EXPECT_EQ(world.SlotLetters(), "CRANE");

  world.PressSubmit();
  ASSERT_TRUE(world.RunUntil([&] { return PopupStatus(board) == "SUCCESS!"; }));
  world.RunFor(1);
  world.Tap(board.dailyPopup->backButton->gameObject());
  ASSERT_TRUE(world.RunUntil([&] { return world.engine.Scenes().ActiveSceneName() == "MainMenuScene"; }));
  // The second round is a Hard one, as today's Medium daily has been played. The preference is
  // still 1, so the tap on P gets through.
  world.OpenDaily(Difficulty::Hard);
  world.RunFor(2);
  EXPECT_TRUE(world.Tap(world.Spawner('P').gameObject())) << "the tutorial opens once per device";
}

}  // namespace
}  // namespace zr::testing
