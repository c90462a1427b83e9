/*
 * Tests the popups shown after a daily or a challenge round: their labels, the bars of the guess
 * distribution, their buttons, and the advert that grants a bonus. RoundPopupTest sets up the
 * records services and a popup canvas over a board that logs the taps reaching it. Parameterised
 * cases play rounds through the services, call Show and compare what is drawn, since Show is told
 * about one round and not the totals. Button tests pass named actions from ActionLog and check
 * which names ran. BonusAdvertTest repeats its tests for both popup classes with scripted load and
 * reward events.
 */
#include <array>
#include <ostream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/canvas.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "records/challenge_finished_popup.h"
#include "records/daily_finished_popup.h"
#include "records/round_popup_canvas.h"
#include "records/round_finished_popup.h"
#include "tests/support/records_services.h"

namespace zr {

// Lets googletest print a colour when a comparison fails; it sits in zr because the lookup goes by
// the argument's namespace. int{} prints the channels as numbers, where a byte-sized type would
// stream as a character.
inline void PrintTo(const Color& color, std::ostream* out) {
  *out << "rgba(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", " << int{color.a} << ")";
}

}  // namespace zr

namespace zr::testing {
namespace {

// Equal to no bar index from 0 to 5, so no bar is expected to be highlighted.
constexpr int kNoBar = -1;
// Yellow marks the highlighted bar and blue the others; the count is blue on a yellow bar and
// white on a blue one.
constexpr Color kYellow{243, 211, 77, 255};
constexpr Color kBlue{14, 102, 145, 255};
constexpr Color kWhite{255, 255, 255, 255};

// What the popups' buttons ran, in order.
struct ActionLog {
  std::vector<std::string> ran;
  // The returned function holds a pointer to this log, so the log has to stay in place for as long
  // as a button may run it.
  std::function<void()> Action(std::string name) {
    return [this, name = std::move(name)] { ran.push_back(name); };
  }
};

// The popups over a board whose full-screen blocker records every tap that
// reaches it. The popup canvas is made first, so only its sorting order can
// put it above the board.
class RoundPopupTest : public ::testing::Test {
 protected:
  // The board gets sorting order 10 and a blocker as large as the reference size, so a tap the
  // popups do not take ends up in the log as "board". Empty records are created up front, so the
  // tests can add rounds without loading first.
  RoundPopupTest() : popupCanvas(CreateRoundPopupCanvas(engine)) {
    GameObject& board = engine.CreateObject("Board");
    board.AddComponent<Canvas>().SetSortingOrder(10);
    GameObject& blocker = engine.CreateObject("inputBlocker", &board);
    blocker.rectTransform().SetSize(Canvas::ReferenceSize);
    blocker.AddComponent<Image>();
    blocker.AddComponent<Button>().onClick.AddListener(log.Action("board"));
    dailies.CreateDaily({});
    challenges.CreateChallenge({});
    world.Settle();
  }

  // True if the button itself takes the tap; false if the tap lands on something else, such as the
  // board.
  bool Tap(const Handle<Button>& button) { return engine.Events().Tap(button->gameObject()); }

  // The order of the members matters: world and engine are bound from records, and popupCanvas is
  // made from engine, so each comes after what it uses.
  RecordsWorld records{StoreKind::Memory};
  ServiceWorld& world = records.world;
  Engine& engine = world.engine;
  DailiesUtility& dailies = *records.services.dailies;
  ChallengesUtility& challenges = *records.services.challenges;
  ActionLog log;
  GameObject& popupCanvas;
};

// The bars as drawn: a column of six, 1 guess at the top to 6 at the bottom,
// each starting at one left edge and as long as its share makes it, with
// its count and highlight.
void ExpectBars(const std::vector<Handle<GuessDistribution>>& guesses, const std::array<float, 6>& lengths,
                const std::array<const char*, 6>& counts, int highlighted) {
  // The loop indexes by position, so a wrong number of bars stops the check here.
  ASSERT_EQ(guesses.size(), 6u);
  const Rect first = guesses[0]->image->rectTransform().WorldRect();
  // y grows downwards, so this is the top edge of the first bar. After each pass `above` holds the
  // bottom edge of the bar just checked, which the next one may touch but not overlap.
  float above = first.center.y - first.size.y / 2;
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    SCOPED_TRACE("bar for " + std::to_string(i + 1) + " guesses");
    const Image& bar = *guesses[i]->image;
    const TextLabel& count = *guesses[i]->countLabel;
    const bool current = static_cast<int>(i) == highlighted;
    // Lengths in the bar's own units: the panel may still be scaled for its opening.
    EXPECT_FLOAT_EQ(bar.rectTransform().Size().x, lengths[i]);
    // Edges and thickness are compared between bars, so a scale shared by the whole panel does not
    // upset these checks.
    const Rect rect = bar.rectTransform().WorldRect();
    EXPECT_FLOAT_EQ(rect.size.y, first.size.y) << "the thickness never changes";
    EXPECT_FLOAT_EQ(rect.center.x - rect.size.x / 2, first.center.x - first.size.x / 2)
        << "every bar grows from one left edge";
    EXPECT_GE(rect.center.y - rect.size.y / 2, above) << "each bar lies below the one before";
    above = rect.center.y + rect.size.y / 2;
    const Rect shown = count.rectTransform().WorldRect();
    EXPECT_LE(shown.center.x + shown.size.x / 2, rect.center.x + rect.size.x / 2 + 0.01f) << "the count is on its bar";
    EXPECT_EQ(bar.GetColor(), current ? kYellow : kBlue);
    EXPECT_EQ(count.GetColor(), current ? kBlue : kWhite);
    EXPECT_EQ(count.Text(), counts[i]);
  }
}

float BarLeft(const GuessDistribution& bar) {
  const Rect rect = bar.image->rectTransform().WorldRect();
  return rect.center.x - rect.size.x / 2;
}

// Dailies already played at the difficulty, the round just finished last.
struct DailyCase {
  const char* name;
  Difficulty difficulty;
  std::vector<std::pair<int, bool>> played;  // (guesses used, solved)
  int coins;
  const char* coinsText;
  const char* status;
  const char* gameType;
  // Win % is rounded up, and a lost daily sets the streak back to 0 but leaves the max.
  std::array<const char*, 4> statistics;  // plays, win %, streak, max streak
  // In the bar's own units, from 70 for an empty bucket to 720 for the fullest: 70 + 650 x count /
  // largest count.
  std::array<float, 6> lengths;
  // Solved dailies by guesses used; a lost one is in no bucket but still counts as a play.
  std::array<const char*, 6> counts;
  // One less than the guesses used, or kNoBar after a loss.
  int highlighted;
};

// Without this googletest would print a failing case as raw bytes.
void PrintTo(const DailyCase& c, std::ostream* out) { *out << c.name; }

class DailyPopupTest : public RoundPopupTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyPopupTest, ShowsTheOutcomeTheUpdatedStatisticsAndTheDistribution) {
  const DailyCase& c = GetParam();
  // The finished round is recorded along with the earlier ones before Show, because the totals on
  // the popup must already include it.
  for (const auto& [tries, solved] : c.played) dailies.AddDailyEntry("CRANE", tries, solved, c.difficulty);
  DailyFinishedPopup& popup = Instantiate(DailyFinishedPopupTemplate(), popupCanvas);

  // The last daily is the round on show. The four actions stay empty, as no button is tapped here.
  const auto [tries, solved] = c.played.back();
  popup.Show(solved, c.difficulty, c.coins, tries, {}, {}, {}, {});

  EXPECT_EQ(popup.statusLabel->Text(), c.status);
  EXPECT_EQ(popup.gameTypeLabel->Text(), c.gameType);
  EXPECT_EQ(popup.coinsLabel->Text(), c.coinsText);
  const std::array<std::string, 4> shown{popup.playsLabel->Text(), popup.winPercLabel->Text(),
                                         popup.streakLabel->Text(), popup.maxLabel->Text()};
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.statistics[i]) << "statistic " << i;
  ExpectBars(popup.guesses, c.lengths, c.counts, c.highlighted);
}

// In the first case 5 of 6 dailies are won, 83.3 percent, shown as 84. The loss in fourth place
// splits the wins into streaks of 3 and 2, giving max 3 and current 2, and its 5 guesses fill no
// bucket. The finished round took 3 guesses, so index 2 lights up.
INSTANTIATE_TEST_SUITE_P(
    Rounds, DailyPopupTest,
    ::testing::Values(
        // Fullest bucket 4, a bucket of 1: 720 and 70 + 650 x 0.25.
        DailyCase{"WonInThreeHighlightsTheThirdBar", Difficulty::Medium,
                  {{1, true}, {3, true}, {3, true}, {5, false}, {3, true}, {3, true}}, 1250, "1,250", "SUCCESS!",
                  "DAILY - MEDIUM", {"6", "84", "2", "3"}, {232.5f, 70, 720, 70, 70, 70},
                  {"1", "0", "4", "0", "0", "0"}, 2},
        // Six guesses used: were the outcome ignored, the sixth bar would light.
        DailyCase{"LostDailyHighlightsNoBar", Difficulty::Hard, {{2, true}, {6, false}}, 0, "0", "FAILURE!",
                  "DAILY - HARD", {"2", "50", "0", "1"}, {70, 720, 70, 70, 70, 70}, {"0", "1", "0", "0", "0", "0"},
                  kNoBar},
        DailyCase{"FirstDailyWonInOne", Difficulty::Easy, {{1, true}}, 35, "35", "SUCCESS!", "DAILY - EASY",
                  {"1", "100", "1", "1"}, {720, 70, 70, 70, 70, 70}, {"1", "0", "0", "0", "0", "0"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs finished earlier at the difficulty, the words of the run under way,
// then the round just finished.
struct ChallengeCase {
  const char* name;
  Difficulty difficulty;
  std::vector<std::vector<int>> earlierRuns;  // guesses of each solved word, each run ended by a miss
  std::vector<int> runSoFar;
  bool solved;
  int guessesUsed;
  const char* status;
  const char* header;
  const char* gameType;
  // Current is the number of solved words in the run on show, even when a miss has just ended it,
  // and best takes that run into account.
  std::array<const char*, 3> statistics;  // finished runs, current, best
  // True after a solved word, when the run can go on; a miss hides the button.
  bool nextShown;
  std::array<float, 6> lengths;
  std::array<const char*, 6> counts;
  int highlighted;
};

void PrintTo(const ChallengeCase& c, std::ostream* out) { *out << c.name; }

class ChallengePopupTest : public RoundPopupTest, public ::testing::WithParamInterface<ChallengeCase> {
 protected:
  // Adds words to the open run and leaves it open; closing it with FinishChallenge is up to the
  // caller.
  void PlayRun(const std::vector<int>& words, Difficulty difficulty) {
    for (int tries : words) challenges.AddCurrentEntryToDifficulty("CRANE", tries, difficulty);
  }
};

TEST_P(ChallengePopupTest, ShowsTheRunAsTheBoardLeavesIt) {
  const ChallengeCase& c = GetParam();
  // An earlier run with no words is still closed and counted as finished.
  for (const std::vector<int>& run : c.earlierRuns) {
    PlayRun(run, c.difficulty);
    challenges.FinishChallenge(c.difficulty);
  }
  PlayRun(c.runSoFar, c.difficulty);
  ChallengeFinishedPopup& popup = Instantiate(ChallengeFinishedPopupTemplate(), popupCanvas);

  // The board's order: a solved word is recorded before the popup, a missed
  // one closes the run after it.
  if (c.solved) challenges.AddCurrentEntryToDifficulty("SLATE", c.guessesUsed, c.difficulty);
  // On a miss the run is still open at this point, so the popup has to count it as finished by
  // itself: with no earlier runs, the Easy case expects 1.
  popup.Show(c.solved, c.difficulty, 40, c.guessesUsed, {}, {}, {}, {});
  // The labels are read after the run is closed, so they must keep what Show put there even though
  // the service's open run is now empty.
  if (!c.solved) challenges.FinishChallenge(c.difficulty);

  EXPECT_EQ(popup.statusLabel->Text(), c.status);
  EXPECT_EQ(popup.currentHeader->Text(), c.header);
  EXPECT_EQ(popup.gameTypeLabel->Text(), c.gameType);
  EXPECT_EQ(popup.coinsLabel->Text(), "40");
  const std::array<std::string, 3> shown{popup.finishedRuns->Text(), popup.currentLabel->Text(),
                                         popup.bestLabel->Text()};
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.statistics[i]) << "statistic " << i;
  EXPECT_EQ(popup.nextChallenge->gameObject().IsActive(), c.nextShown);
  ExpectBars(popup.guesses, c.lengths, c.counts, c.highlighted);
}

// First case: runs of 2 and 0 words plus the missed one make 3 finished and best 2, and with no
// solved word the bars stay at 70. Second: words in 2 and 4 guesses give two buckets of 1, both
// the fullest, so both bars reach 720. Third: buckets of 2 and 1 give 720 and 70 + 650 x 0.5 =
// 395.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ChallengePopupTest,
    ::testing::Values(
        ChallengeCase{"FirstWordMissAfterTwoRuns", Difficulty::Hard, {{2, 4}, {}}, {}, false, 6, "RUN FINISHED!",
                      "FINAL", "CHALLENGE - HARD", {"3", "0", "2"}, false, {70, 70, 70, 70, 70, 70},
                      {"0", "0", "0", "0", "0", "0"}, kNoBar},
        ChallengeCase{"SolvedWordExtendsTheRun", Difficulty::Medium, {{5}}, {2}, true, 4, "SUCCESS!", "CURRENT",
                      "CHALLENGE - MEDIUM", {"1", "2", "2"}, true, {70, 720, 70, 720, 70, 70},
                      {"0", "1", "0", "1", "0", "0"}, 3},
        // The run's three words stay on show under "FINAL", counted as finished.
        ChallengeCase{"MissEndingARunShowsItsScore", Difficulty::Easy, {}, {1, 1, 3}, false, 6, "RUN FINISHED!",
                      "FINAL", "CHALLENGE - EASY", {"1", "3", "3"}, false, {720, 70, 395, 70, 70, 70},
                      {"2", "0", "1", "0", "0", "0"}, kNoBar}),
    [](const auto& info) { return std::string(info.param.name); });

// Shares outside 0 to 1 are held to that range, so 1.5 draws like 1 and -0.2 like 0. NaN, which
// dividing 0 by 0 would give, must come out as an empty bar too.
TEST_F(RoundPopupTest, ABarGrowsFromItsLeftEndAndStaysInsideItsRowWhateverShareItIsGiven) {
  GuessDistribution& bar = Instantiate(GuessDistributionTemplate(4), popupCanvas);
  // Taken before the first Setup, so a bar that shifts when its length is first set is caught as
  // well.
  const float left = BarLeft(bar);
  // The bar object's own rectangle is the row, while its image is the part that changes length.
  const Rect row = bar.rectTransform().WorldRect();
  const struct {
    float percent;
    float length;
  } cases[] = {{0.5f, 395}, {1.5f, 720}, {-0.2f, 70}, {std::numeric_limits<float>::quiet_NaN(), 70}};
  for (const auto& c : cases) {
    bar.Setup(c.percent, 12345, false);
    const Rect rect = bar.image->rectTransform().WorldRect();
    EXPECT_FLOAT_EQ(rect.size.x, c.length) << "share " << c.percent;
    EXPECT_FLOAT_EQ(BarLeft(bar), left) << "share " << c.percent;
    EXPECT_LE(rect.center.x + rect.size.x / 2, row.center.x + row.size.x / 2) << "share " << c.percent;
  }
  // Counts are shown with a separator between thousands.
  EXPECT_EQ(bar.countLabel->Text(), "12,345");
}

TEST_F(RoundPopupTest, StartsHiddenAboveTheBoardAndOpensOnTheTrigger) {
  DailyFinishedPopup& popup = Instantiate(DailyFinishedPopupTemplate(), popupCanvas);
  // Frames pass before the tap, so a popup that opened without Show would be caught.
  engine.RunFrames(2);
  EXPECT_FALSE(Tap(popup.backButton)) << "a hidden popup lets taps through to the board";
  EXPECT_EQ(log.ran, std::vector<std::string>{"board"});
  EXPECT_EQ(popup.gameObject().GetComponent<HitGroup>()->Alpha(), 0);

  popup.Show(true, Difficulty::Medium, 10, 1, {}, log.Action("back"), {}, {});
  EXPECT_EQ(popup.anim->PlayingName(), "open");
  // The extra 0.05 seconds runs past the end of the opening, so the final alpha and scale can be
  // compared exactly.
  engine.RunFor(PopupOpenSeconds + 0.05);
  EXPECT_FALSE(popup.anim->IsPlaying());
  EXPECT_EQ(popup.gameObject().GetComponent<HitGroup>()->Alpha(), 1);
  EXPECT_EQ(popup.gameObject().FindChild("content/panel")->rectTransform().Scale(), (Vec2{1, 1}));
  EXPECT_TRUE(Tap(popup.backButton));
  // The log still holds the first tap, so a single new entry shows that the board got nothing this
  // time.
  EXPECT_EQ(log.ran, (std::vector<std::string>{"board", "back"})) << "the open popup covers the board";
}

TEST_F(RoundPopupTest, DailyButtonsRunTheirOwnActions) {
  DailyFinishedPopup& popup = Instantiate(DailyFinishedPopupTemplate(), popupCanvas);
  // Added before Show, to check that Show appends its action and does not replace the listeners
  // already there.
  popup.backButton->onClick.AddListener(log.Action("earlier"));
  popup.Show(true, Difficulty::Medium, 10, 1, log.Action("shareText"), log.Action("back"), log.Action("screenshot"),
             log.Action("bonus"));
  // One of the two share-text buttons is active; here it is the Android one, so that is the one
  // tapped below.
  EXPECT_FALSE(popup.shareTextiOSButton->gameObject().IsActive());
  EXPECT_TRUE(popup.shareTextAndroidButton->gameObject().IsActive());

  // No frame runs between Show and the taps, so the buttons must respond while the popup is still
  // opening. The bonus button has its own tests further down.
  const std::vector<std::pair<Handle<Button>, std::vector<std::string>>> taps{
      {popup.shareTextAndroidButton, {"shareText"}},
      {popup.backButton, {"earlier", "back"}},  // listeners added earlier are kept
      {popup.screenshotButton, {"screenshot"}},
  };
  for (const auto& [button, expected] : taps) {
    // Emptied before each tap, so the comparison covers what this one button ran.
    log.ran.clear();
    EXPECT_TRUE(Tap(button)) << button->gameObject().Name();
    EXPECT_EQ(log.ran, expected) << button->gameObject().Name();
  }
}

TEST_F(RoundPopupTest, ChallengeButtonsRunTheirOwnActions) {
  ChallengeFinishedPopup& popup = Instantiate(ChallengeFinishedPopupTemplate(), popupCanvas);
  // The first action is for the next challenge, where the daily popup takes its share action; the
  // other three keep the same order.
  popup.Show(true, Difficulty::Hard, 10, 2, log.Action("next"), log.Action("back"), log.Action("screenshot"),
             log.Action("bonus"));
  const std::vector<std::pair<Handle<Button>, std::string>> taps{
      {popup.nextChallenge, "next"}, {popup.backButton, "back"}, {popup.screenshotButton, "screenshot"}};
  for (const auto& [button, expected] : taps) {
    log.ran.clear();
    EXPECT_TRUE(Tap(button)) << button->gameObject().Name();
    EXPECT_EQ(log.ran, std::vector<std::string>{expected}) << button->gameObject().Name();
  }
}

// The watch-advert button behaves the same on both popups.
template <class Popup>
class BonusAdvertTest : public RoundPopupTest {
 protected:
  // The type picks its template at compile time, and Show then takes the same arguments for both
  // popups. Of the four actions just the bonus is logged, so "bonus" in the log means it was
  // granted.
  BonusAdvertTest() {
    if constexpr (std::is_same_v<Popup, DailyFinishedPopup>) {
      popup = &Instantiate(DailyFinishedPopupTemplate(), popupCanvas);
    } else {
      popup = &Instantiate(ChallengeFinishedPopupTemplate(), popupCanvas);
    }
    popup->Show(true, Difficulty::Medium, 120, 2, {}, {}, {}, log.Action("bonus"));
  }

  const std::string& Unit() const { return records.device.multiplierAds->AdUnitId(); }
  void AdvertLoaded() { adverts.FinishLoad(AdKind::Rewarded, Unit(), true); }
  // Fires the event directly, so a test decides when a reward comes and how often.
  void Reward() { adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, Unit()); }
  int Shows() const { return adverts.CountOf("ShowRewarded " + Unit()); }
  Button& AdButton() const { return *popup->onAdWatchButton; }

  ScriptedAdvertMediation& adverts = records.device.adverts;
  Popup* popup = nullptr;
};

using Popups = ::testing::Types<DailyFinishedPopup, ChallengeFinishedPopup>;
// The type list goes in through an alias because a comma inside a macro argument would split it.
TYPED_TEST_SUITE(BonusAdvertTest, Popups);

// Members are reached through this-> because the fixture is a template base, whose names are not
// found otherwise.
TYPED_TEST(BonusAdvertTest, WithNoAdvertReadyNothingChanges) {
  // With an empty unit id the count of shows below could be 0 for the wrong reason.
  ASSERT_FALSE(this->Unit().empty()) << "the bonus advert unit was never started";
  EXPECT_TRUE(this->Tap(this->popup->onAdWatchButton));
  EXPECT_EQ(this->Shows(), 0);
  EXPECT_TRUE(this->log.ran.empty());
  // The button stays usable, so the player can try again once an advert has loaded.
  EXPECT_TRUE(this->AdButton().Interactable());
  EXPECT_EQ(this->popup->coinsLabel->Text(), "120");
}

TYPED_TEST(BonusAdvertTest, TheRewardGrantsTheBonusOnceAndRetiresTheButton) {
  this->AdvertLoaded();
  EXPECT_TRUE(this->Tap(this->popup->onAdWatchButton));
  EXPECT_EQ(this->Shows(), 1);
  EXPECT_TRUE(this->log.ran.empty()) << "nothing is granted before the reward arrives";

  this->Reward();
  EXPECT_EQ(this->log.ran, std::vector<std::string>{"bonus"});
  EXPECT_FALSE(this->AdButton().Interactable());

  this->Reward();  // a repeated reward event
  // Another advert is made ready, so the missing second show is down to the retired button and not
  // to a lack of adverts.
  this->AdvertLoaded();
  this->Tap(this->popup->onAdWatchButton);
  EXPECT_EQ(this->log.ran, std::vector<std::string>{"bonus"}) << "one bonus per round";
  EXPECT_EQ(this->Shows(), 1) << "the retired button shows no second advert";
}

TYPED_TEST(BonusAdvertTest, ARewardAfterThePopupIsGoneGrantsNothing) {
  this->AdvertLoaded();
  this->Tap(this->popup->onAdWatchButton);
  // The popup goes away after its advert was asked for, and a frame runs so that the removal takes
  // effect before the reward comes. The log belongs to the fixture, so a late bonus would still be
  // recorded.
  Destroy(this->popup->gameObject());
  this->engine.RunFrames(1);
  this->Reward();
  EXPECT_TRUE(this->log.ran.empty());
}

}  // namespace
}  // namespace zr::testing
