/*
 * Builds the popup shown at the end of a challenge word and fills it with that word's outcome. The
 * template creates the objects and stores handles to them in the component; Show later writes
 * through those handles, so it needs a popup whose handles are already set. The statistics are
 * read from ChallengesUtility once per Show and do not follow later changes of the record.
 */
#include "records/challenge_finished_popup.h"

#include <cassert>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "records/challenges_utility.h"
#include "common/generic_utility.h"
#include "common/layout/palette.h"
#include "common/number_format.h"

namespace zr {

namespace {

// In builds with asserts a missing service stops here; with NDEBUG the null check takes over and
// Show goes on with default statistics.
ChallengeStatistics StatisticsOf(Difficulty difficulty) {
  assert(ChallengesUtility::Instance != nullptr && "ChallengeFinishedPopup needs a ChallengesUtility.");
  if (ChallengesUtility::Instance == nullptr) return {};
  return ChallengesUtility::Instance->GetChallengeGroupInfo(difficulty);
}

}  // namespace

void ChallengeFinishedPopup::Show(bool isCorrect, Difficulty difficulty, std::int32_t coins,
                                  std::int32_t currentGuess, std::function<void()> onNextChallenegeButton,
                                  std::function<void()> onBackButton, std::function<void()> onSSButton,
                                  std::function<void()> onAdWatched) {
  SetAdWatchedAction(std::move(onAdWatched));
  SetLabelText(coinsLabel, FormatN0(coins, ScreenDigitGrouping()));
  SetLabelText(statusLabel, isCorrect ? "SUCCESS!" : "RUN FINISHED!");
  // The run is still stored when a missed word opens the popup, so the same number is then
  // captioned as the final score.
  SetLabelText(currentHeader, isCorrect ? "CURRENT" : "FINAL");
  SetLabelText(gameTypeLabel, GameTypeText("CHALLENGE", difficulty));

  // One snapshot feeds the labels and the bars, so they agree. With 4 finished runs stored, a
  // missed word shows 5 and a solved word 4.
  const ChallengeStatistics statistics = StatisticsOf(difficulty);
  // A missed word's run is closed only after this popup opens; count it here.
  SetLabelText(finishedRuns, std::to_string(statistics.finishedRuns + (isCorrect ? 0 : 1)));
  SetLabelText(currentLabel, statistics.current);
  SetLabelText(bestLabel, statistics.best);
  SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, isCorrect, currentGuess);

  AddClick(nextChallenge, std::move(onNextChallenegeButton));
  AddClick(backButton, std::move(onBackButton));
  AddClick(screenshotButton, std::move(onSSButton));
  // The click action is attached whatever the outcome; hiding the button is what keeps the player
  // from going on after a missed word.
  SetButtonShown(nextChallenge, isCorrect);
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

// Nothing is built until the returned function is called with a parent. The component must exist
// before AddRoundPopupParts, which takes it as its target.
Template<ChallengeFinishedPopup> ChallengeFinishedPopupTemplate() {
  return [](GameObject& parent) -> ChallengeFinishedPopup& {
    RoundPopupFrame frame = BuildRoundPopupFrame(parent, "ChallengeFinishedPopup");
    auto& popup = frame.root->AddComponent<ChallengeFinishedPopup>();
    AddRoundPopupParts(popup, frame);
    GameObject& statistics = AddStatisticsRow(*frame.panel, 60);
    popup.finishedRuns = AddPopupStatistic(statistics, "runs", "RUNS").value;
    // Both parts are kept because Show also rewrites this caption; the other captions stay fixed,
    // so only their values are stored.
    PopupStatistic current = AddPopupStatistic(statistics, "current", "CURRENT");
    popup.currentLabel = current.value;
    popup.currentHeader = current.caption;
    popup.bestLabel = AddPopupStatistic(statistics, "best", "BEST").value;
    popup.nextChallenge =
        AddPopupButton(*frame.panel, "nextChallenge", "NEXT WORD", 0, PopupSide::Left, ui::Palette::Primary);
    return popup;
  };
}

}  // namespace zr
