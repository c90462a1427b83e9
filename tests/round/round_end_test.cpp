#include "round/round_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "common/number_format.h"
#include "common/preference_keys.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "records/challenge_finished_popup.h"
#include "records/daily_finished_popup.h"
#include "records/round_popup_canvas.h"
#include "shell/info_container.h"
#include "tests/support/records_services.h"
#include "words/round_results.h"

namespace zr::testing {
namespace {

// The smallest board a round can end on: it knows its round, its guesses and
// its outcome, and counts the loads of its own scene.
class StandInBoard : public Component, public RoundBoard {
 public:
  // `roundEnd` is built before `screen`, `guesses` and `correct`, so those have to be filled in
  // afterwards and before the round ends, as Board() does.
  StandInBoard(Preferences& preferences, CurrentRoundInfo round)
      : _round(std::move(round)), roundEnd(*this, *this, preferences) {}

  const CurrentRoundInfo& RoundInfo() const override { return _round; }
  int CurrentGuess() const override { return guesses; }
  bool IsCorrect() const override { return correct; }
  std::string GetResultsString() const override { return "RESULT OF " + _round.CurrentWord; }
  RoundEndScreen EndScreen() const override { return screen; }
  // Counting in place of loading a scene lets a test tell one exit from two.
  void MoveToPlayScene() override { ++sceneMoves; }

 private:
  CurrentRoundInfo _round;

 public:
  RoundEnd roundEnd;
  RoundEndScreen screen;
  int guesses = 0;
  bool correct = false;
  int sceneMoves = 0;
};

// A signed-up player with empty records, the header and both popups on the
// screen, and an interstitial ready whose spacing has just begun (so only a
// forced offer shows it).
class RoundEndTest : public ::testing::Test {
 protected:
  RoundEndTest() {
    world.SignUp(device, "Ann");
    dailies.CreateDaily({});
    challenges.CreateChallenge({});
    GameObject& canvas = world.engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    header = &Instantiate(InfoContainerTemplate(), canvas);
    GameObject& popups = CreateRoundPopupCanvas(world.engine);
    dailyPopup = &Instantiate(DailyFinishedPopupTemplate(), popups);
    challengePopup = &Instantiate(ChallengeFinishedPopupTemplate(), popups);
    device.generic->SetAdWatchTime();
    device.adverts.SetReady(AdKind::Interstitial, device.interstitial->adUnitId, true);
    world.Settle();
  }

  // Only prepares the round; the test ends it itself. The word is PLANET with 6 guesses at every
  // difficulty, which is where the expected text "RESULT OF PLANET" comes from. The engine holds
  // the board, so the reference is good until its object is destroyed.
  StandInBoard& Board(RoundType type, Difficulty difficulty, int guesses, bool correct) {
    auto& board = world.engine.CreateObject("Board").AddComponent<StandInBoard>(
        device.preferences, CurrentRoundInfo{"PLANET", 6, difficulty, type});
    board.guesses = guesses;
    board.correct = correct;
    board.screen = RoundEndScreen{MakeHandle(*header), MakeHandle(*dailyPopup), MakeHandle(*challengePopup), {0, 0}};
    return board;
  }

  // A total since the device was made, not a change since the last look, so later expectations in
  // a test include earlier adverts.
  int Interstitials() const { return device.adverts.CountOf("ShowInterstitial " + device.interstitial->adUnitId); }
  int TotalChallenges() const { return ReadPref(device.preferences, PrefKeys::TotalChallenges); }
  bool Tap(const Handle<Button>& button) { return world.engine.Events().Tap(button->gameObject()); }

  // Must stay first: the references below bind to parts of it while the fixture is being built.
  RecordsWorld records{StoreKind::Memory};
  ServiceWorld& world = records.world;
  ServiceDevice& device = records.device;
  DailiesUtility& dailies = *records.services.dailies;
  ChallengesUtility& challenges = *records.services.challenges;
  InfoContainer* header = nullptr;
  DailyFinishedPopup* dailyPopup = nullptr;
  ChallengeFinishedPopup* challengePopup = nullptr;
};

// One round's end and what it leaves behind.
struct FinishCase {
  const char* name;
  RoundType type;
  Difficulty difficulty;
  int guesses;
  bool correct;
  const char* dailyPlays;        // the difficulty's daily statistics after the round
  const char* challengeCurrent;  // the run under way after the round
  int finishedRuns;
  int totalChallenges;
  bool dailyPopupOpen;
  // Dailies put their result on the clipboard. No value means the round copies nothing and the
  // clipboard must still be empty.
  std::optional<std::string> clipboard;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class RoundEndFinishTest : public RoundEndTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RoundEndFinishTest, PaysRecordsAndOpensThePopupOfTheRoundsType) {
  const FinishCase& c = GetParam();
  // Comparing with the balance before the round keeps the test independent of what a new player
  // starts with.
  const std::int32_t coinsBefore = device.accounts->GetCoins();
  StandInBoard& board = Board(c.type, c.difficulty, c.guesses, c.correct);
  board.roundEnd.OnFinishedRound();
  // Checked before any frame runs: the popup must start opening within the call itself, and only
  // the one for the round's type.
  EXPECT_EQ(dailyPopup->anim->PlayingName() == "open", c.dailyPopupOpen);
  EXPECT_EQ(challengePopup->anim->PlayingName() == "open", !c.dailyPopupOpen);
  world.engine.RunFor(2);

  // The expected pay comes from the shared coin function, so this checks that the round's own
  // type, difficulty, guesses and outcome reach it, not the amounts.
  const int coins = GetCoinsEarned(c.type, c.difficulty, c.guesses, c.correct);
  EXPECT_EQ(device.accounts->GetCoins(), coinsBefore + coins);
  EXPECT_TRUE(header->gameObject().IsActive()) << "the header shows the count";
  EXPECT_EQ(dailies.GetDailyGroupInfo(c.difficulty).plays, c.dailyPlays);
  EXPECT_EQ(challenges.GetChallengeGroupInfo(c.difficulty).current, c.challengeCurrent);
  EXPECT_EQ(challenges.GetChallengeGroupInfo(c.difficulty).finishedRuns, c.finishedRuns);
  EXPECT_EQ(TotalChallenges(), c.totalChallenges);
  EXPECT_EQ(device.clipboard.GetText(), c.clipboard.value_or(""));
}

// A won challenge lengthens the run to 1 and finishes none. A lost one closes a run of length 0,
// so the current run reads 0 and the finished runs 1. Both raise the challenge count to 1, while
// dailies leave it at 0.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundEndFinishTest,
                         ::testing::Values(FinishCase{"DailyWon", RoundType::Daily, Difficulty::Medium, 3, true, "1",
                                                      "0", 0, 0, true, "RESULT OF PLANET"},
                                           FinishCase{"DailyLost", RoundType::Daily, Difficulty::Hard, 6, false, "1",
                                                      "0", 0, 0, true, "RESULT OF PLANET"},
                                           FinishCase{"ChallengeWon", RoundType::Challenge, Difficulty::Easy, 2, true,
                                                      "0", "1", 0, 1, false, std::nullopt},
                                           FinishCase{"ChallengeLost", RoundType::Challenge, Difficulty::Medium, 6,
                                                      false, "0", "0", 1, 1, false, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundEndTest, OnlyTheFirstWayOutLeaves) {
  StandInBoard& board = Board(RoundType::Challenge, Difficulty::Easy, 2, true);
  board.roundEnd.OnFinishedRound();  // the first challenge round: an odd count, no forced offer
  world.engine.RunFor(2);
  ASSERT_TRUE(Tap(challengePopup->nextChallenge));
  EXPECT_EQ(board.sceneMoves, 1) << "the next word opens this board's own scene";
  EXPECT_EQ(Interstitials(), 0) << "an unforced offer waits out the spacing";
  EXPECT_TRUE(board.roundEnd.HasLeft());

  // Three more ways out are tried after the board has left. The tap's result is not asserted,
  // because what matters is that neither the scene count nor the adverts move.
  Tap(challengePopup->backButton);
  board.roundEnd.SetupNextChallenge();
  board.roundEnd.MoveToMainMenuDaily();
  EXPECT_EQ(board.sceneMoves, 1);
  EXPECT_EQ(Interstitials(), 0);
}

TEST_F(RoundEndTest, AnEvenChallengeCountForcesTheOfferBeforeTheNextWord) {
  // Starting at 1 makes this round the second, and 2 is even. The advert spacing has only just
  // begun, so an interstitial here can only be a forced one.
  WritePref(device.preferences, PrefKeys::TotalChallenges, 1);
  StandInBoard& board = Board(RoundType::Challenge, Difficulty::Hard, 4, true);
  board.roundEnd.OnFinishedRound();
  world.engine.RunFor(2);
  ASSERT_EQ(TotalChallenges(), 2);
  ASSERT_TRUE(Tap(challengePopup->nextChallenge));
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(board.sceneMoves, 1);
}

TEST_F(RoundEndTest, ThePopupsActionsDoNothingOnceTheBoardIsGone) {
  StandInBoard& board = Board(RoundType::Daily, Difficulty::Easy, 2, true);
  // Taken while the board is alive: once it is destroyed the plain reference dangles, and only the
  // handle can tell that it is gone.
  const Handle<StandInBoard> handle = MakeHandle(board);
  board.roundEnd.OnFinishedRound();
  world.engine.RunFor(2);
  const std::int32_t coins = device.accounts->GetCoins();
  device.adverts.SetReady(AdKind::Rewarded, device.multiplierAds->AdUnitId(), true);
  // The advert must be under way before the board goes, so that its reward has a late arrival to
  // make.
  ASSERT_TRUE(Tap(dailyPopup->onAdWatchButton));

  Destroy(board.gameObject());
  // Gives the destruction a frame to take effect before the handle is checked.
  world.engine.RunFrames(1);
  ASSERT_EQ(handle.Get(), nullptr);
  // The advert's reward arrives after the screen has gone, then the back button.
  device.adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, device.multiplierAds->AdUnitId());
  Tap(dailyPopup->backButton);
  world.engine.RunFor(2);
  EXPECT_EQ(device.accounts->GetCoins(), coins) << "no bonus for a gone board";
  EXPECT_EQ(Interstitials(), 0);
}

TEST_F(RoundEndTest, TheAdvertBonusPaysHalfTheRoundsCoinsRoundedUp) {
  StandInBoard& board = Board(RoundType::Daily, Difficulty::Hard, 5, true);
  board.roundEnd.OnFinishedRound();
  world.engine.RunFor(2);
  // Read after the round's own pay has arrived, so the difference below is the bonus alone.
  const std::int32_t coins = device.accounts->GetCoins();
  device.adverts.SetReady(AdKind::Rewarded, device.multiplierAds->AdUnitId(), true);
  ASSERT_TRUE(Tap(dailyPopup->onAdWatchButton));
  device.adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, device.multiplierAds->AdUnitId());
  world.engine.RunFor(2);
  const int bonus = BonusCoins(GetCoinsEarned(RoundType::Daily, Difficulty::Hard, 5, true));
  EXPECT_EQ(device.accounts->GetCoins(), coins + bonus);
  // The header has to follow the bonus too, not just the stored balance.
  EXPECT_EQ(header->coinsText->Text(), FormatN0(device.accounts->GetCoins(), DigitGrouping{}));
}

}  // namespace
}  // namespace zr::testing
