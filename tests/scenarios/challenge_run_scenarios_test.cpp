// A challenge run on the tile-drag board: two solved words and a miss, each
// word on a fresh scene through "next challenge", with the run recorded and
// the interstitial forced whenever the count of finished rounds is even.

#include <string>
#include <string_view>

#include "accounts/account_utility.h"
#include "records/challenge_finished_popup.h"
#include "records/challenges_utility.h"
#include "common/generic_utility.h"
#include "common/preference_keys.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

// The count lives in the preferences, so it carries on from one word's scene to the next.
int TotalChallenges(const ScenarioWorld& world) { return ReadPref(world.preferences, PrefKeys::TotalChallenges); }

// Empty until the popup is filled in, which the waits below use as the sign that the round has
// ended.
std::string Status(const GameplayControllerNew& board) { return board.challengePopup->statusLabel->Text(); }

// For guesses that leave the round open: it waits until the board takes input again. The guess
// that ends a word goes through TypeAndSubmit and a wait for the popup instead. A failed assertion
// leaves only this helper, not the test that called it.
void PlayOpenGuess(ScenarioWorld& world, std::string_view word) {
  world.TypeAndSubmit(word);
  ASSERT_TRUE(world.RunUntil([&] { return !world.Board().IsInputBlocked(); }));
}

// Waits for the popup, then for its opening, so its buttons take taps.
void WaitForPopup(ScenarioWorld& world, GameplayControllerNew& board) {
  ASSERT_TRUE(world.RunUntil([&] { return !Status(board).empty(); })) << "the popup did not open";
  world.RunFor(1);
}

TEST(ChallengeRunScenario, TwoSolvedWordsAndAMissThroughNextChallenge) {
  ScenarioWorld world;
  world.services.generic->SetAdWatchTime();  // the last advert was just now
  world.ReadyInterstitial();
  const int coinsBefore = world.services.accounts->GetCoins();

  // Word 1, solved at the first guess.
  auto* board = &world.OpenChallenge(Difficulty::Medium);
  world.TypeAndSubmit("CRANE");
  // Waits without the extra second of WaitForPopup, so the count is read as soon as the popup has
  // its text.
  ASSERT_TRUE(world.RunUntil([&] { return !Status(*board).empty(); }));
  EXPECT_EQ(TotalChallenges(world), 1) << "counted before the popup opened";
  EXPECT_EQ(Status(*board), "SUCCESS!");
  EXPECT_EQ(board->challengePopup->currentHeader->Text(), "CURRENT");
  EXPECT_EQ(board->challengePopup->currentLabel->Text(), "1");
  EXPECT_EQ(board->challengePopup->coinsLabel->Text(), "40");
  EXPECT_TRUE(board->challengePopup->nextChallenge->gameObject().IsActive());
  world.RunFor(1);
  world.Tap(board->challengePopup->nextChallenge->gameObject());
  EXPECT_EQ(world.InterstitialsShown(), 0) << "an odd count does not force the advert";

  // Word 2 on a fresh screen, solved at the second guess.
  const auto first = MakeHandle(*board);
  // The old pointer is dead once the next scene has replaced the board, so `board` must be fetched
  // anew after every "next challenge".
  board = &world.WaitForBoard();
  EXPECT_FALSE(first) << "each word gets a fresh screen";
  EXPECT_EQ(board->CurrentGuess(), 0);
  EXPECT_EQ(world.SlotLetters(), ".....");
  PlayOpenGuess(world, "SLATE");
  world.TypeAndSubmit("CRANE");
  WaitForPopup(world, *board);
  EXPECT_EQ(TotalChallenges(world), 2);
  EXPECT_EQ(board->challengePopup->currentLabel->Text(), "2");
  // The second guess pays 25 where the first paid 40.
  EXPECT_EQ(board->challengePopup->coinsLabel->Text(), "25");
  world.Tap(board->challengePopup->nextChallenge->gameObject());
  EXPECT_EQ(world.InterstitialsShown(), 1) << "an even count forces the advert";

  // Word 3, missed: the run closes after its popup opened.
  board = &world.WaitForBoard();
  // Five misses use up all but the last of the six guesses, so GHOST ends the word and with it the
  // run.
  for (std::string_view word : {"SLATE", "TRACE", "NANNY", "LEVEL", "BRINK"}) PlayOpenGuess(world, word);
  world.TypeAndSubmit("GHOST");
  WaitForPopup(world, *board);
  EXPECT_EQ(TotalChallenges(world), 3);
  EXPECT_EQ(Status(*board), "RUN FINISHED!");
  EXPECT_EQ(board->challengePopup->currentHeader->Text(), "FINAL");
  EXPECT_EQ(board->challengePopup->currentLabel->Text(), "2");
  EXPECT_EQ(board->challengePopup->finishedRuns->Text(), "1");
  EXPECT_FALSE(board->challengePopup->nextChallenge->gameObject().IsActive());

  const ChallengeGroup* group = world.services.challenges->GetChallengeGroupByDiff(Difficulty::Medium);
  ASSERT_NE(group, nullptr);
  // The run closes with its two solved words: 2 moves into the finished runs, the current entries
  // empty and the best score becomes 2.
  EXPECT_EQ(group->FinishedRuns, (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(group->CurrentEntries.empty()) << "the missed word is not an entry";
  EXPECT_EQ(group->BestScore, 2);
  // Two solved words and the miss add 40 + 25 + 7 = 72 coins; a missed word still pays.
  EXPECT_EQ(world.services.accounts->GetCoins(), coinsBefore + 40 + 25 + 7);

  // An advert is made ready again so that the unchanged total of 1 is due to the odd count of 3
  // and not to a lack of adverts.
  world.ReadyInterstitial();
  world.Tap(board->challengePopup->backButton->gameObject());
  EXPECT_EQ(world.InterstitialsShown(), 1) << "an odd count does not force the advert";
  EXPECT_TRUE(world.RunUntil([&] { return world.engine.Scenes().ActiveSceneName() == "MainMenuScene"; }));
}

TEST(ChallengeRunScenario, LeavingAfterAnEvenCountForcesTheInterstitial) {
  ScenarioWorld world;
  world.services.generic->SetAdWatchTime();
  world.ReadyInterstitial();
  // With 1 already counted, this single word brings the count to 2, so the even case is reached
  // without playing a word before it.
  world.preferences.SetInt(PrefKeys::TotalChallenges.name, 1);
  auto& board = world.OpenChallenge(Difficulty::Hard);
  world.TypeAndSubmit("PLANET");
  WaitForPopup(world, board);
  EXPECT_EQ(TotalChallenges(world), 2);
  EXPECT_EQ(board.challengePopup->gameTypeLabel->Text(), "CHALLENGE - HARD");
  EXPECT_EQ(board.challengePopup->coinsLabel->Text(), "50");
  world.Tap(board.challengePopup->backButton->gameObject());
  EXPECT_EQ(world.InterstitialsShown(), 1);
  // The forced advert must not hold up the way out: the main menu still has to open after it.
  EXPECT_TRUE(world.RunUntil([&] { return world.engine.Scenes().ActiveSceneName() == "MainMenuScene"; }));
}

}  // namespace
}  // namespace zr::testing
