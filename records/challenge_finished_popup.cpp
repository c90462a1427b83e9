#include "records/challenge_finished_popup.h"

#include <cassert>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "records/challenges_utility.h"
#include "records/round_popup_layout.h"
#include "common/generic_utility.h"
#include "common/number_format.h"
#include "shop/multiplier_ad_utility.h"

namespace zr {

namespace {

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
  _onAdWatchedAction = std::move(onAdWatched);
  SetLabelText(coinsLabel, FormatN0(coins, ScreenDigitGrouping()));
  SetLabelText(statusLabel, isCorrect ? "SUCCESS!" : "RUN FINISHED!");
  SetLabelText(currentHeader, isCorrect ? "CURRENT" : "FINAL");
  SetLabelText(gameTypeLabel, GameTypeText("CHALLENGE", difficulty));

  const ChallengeStatistics statistics = StatisticsOf(difficulty);
  // A missed word's run is closed only after this popup opens; count it here.
  SetLabelText(finishedRuns, std::to_string(statistics.finishedRuns + (isCorrect ? 0 : 1)));
  SetLabelText(currentLabel, statistics.current);
  SetLabelText(bestLabel, statistics.best);
  SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, isCorrect, currentGuess);

  AddClick(nextChallenge, std::move(onNextChallenegeButton));
  AddClick(backButton, std::move(onBackButton));
  AddClick(screenshotButton, std::move(onSSButton));
  SetButtonShown(nextChallenge, isCorrect);
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

void ChallengeFinishedPopup::OnAdWatchButton() {
  assert(MultiplierAdUtility::Instance != nullptr && "The advert button needs a MultiplierAdUtility.");
  if (MultiplierAdUtility::Instance == nullptr) return;
  // As in the daily popup: a reward that outlives the popup has no round left.
  MultiplierAdUtility::Instance->SetupAdAndPlay([popup = MakeHandle(*this)] {
    if (ChallengeFinishedPopup* live = popup.Get()) live->GrantReward();
  });
}

void ChallengeFinishedPopup::GrantReward() {
  if (_rewardGranted) return;
  _rewardGranted = true;
  if (_onAdWatchedAction) _onAdWatchedAction();
  if (Button* button = onAdWatchButton.Get()) button->SetInteractable(false);
}

Template<ChallengeFinishedPopup> ChallengeFinishedPopupTemplate() {
  return [](GameObject& parent) -> ChallengeFinishedPopup& {
    RoundPopupFrame frame = BuildRoundPopupFrame(parent, "ChallengeFinishedPopup");
    auto& popup = frame.root->AddComponent<ChallengeFinishedPopup>();
    GameObject& panel = *frame.panel;
    popup.anim = frame.anim;
    popup.statusLabel = AddPopupLabel(panel, "status", {0, -700}, {900, 110}, 96);
    popup.gameTypeLabel = AddPopupLabel(panel, "gameType", {0, -610}, {900, 60}, 44);
    popup.coinsLabel = AddCoinsRow(panel, -520);
    popup.finishedRuns = AddPopupStatistic(panel, "runs", "RUNS", -280, -380).value;
    PopupStatistic current = AddPopupStatistic(panel, "current", "CURRENT", 0, -380);
    popup.currentLabel = current.value;
    popup.currentHeader = current.caption;
    popup.bestLabel = AddPopupStatistic(panel, "best", "BEST", 280, -380).value;
    popup.guesses = AddGuessBars(panel, 130);
    popup.nextChallenge = AddPopupButton(panel, "nextChallenge", "NEXT WORD", {-230, 590}, PrimaryButtonColor);
    popup.screenshotButton = AddPopupButton(panel, "screenshot", "SCREENSHOT", {230, 590}, SecondaryButtonColor);
    popup.backButton = AddPopupButton(panel, "back", "BACK", {-230, 730}, SecondaryButtonColor);
    popup.onAdWatchButton = AddPopupButton(panel, "watchAdvert", "+50% COINS (AD)", {230, 730}, AdvertButtonColor);
    popup.onAdWatchButton->onClick.AddListener([handle = MakeHandle(popup)] {
      if (ChallengeFinishedPopup* live = handle.Get()) live->OnAdWatchButton();
    });
    return popup;
  };
}

}  // namespace zr
