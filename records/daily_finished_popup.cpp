#include "records/daily_finished_popup.h"

#include <cassert>
#include <utility>

#include "platform/engine/game_object.h"
#include "records/dailies_utility.h"
#include "records/round_popup_layout.h"
#include "common/generic_utility.h"
#include "common/number_format.h"
#include "shop/multiplier_ad_utility.h"

namespace zr {

namespace {

DailyStatistics StatisticsOf(Difficulty difficulty) {
  assert(DailiesUtility::Instance != nullptr && "DailyFinishedPopup needs a DailiesUtility.");
  if (DailiesUtility::Instance == nullptr) return {};
  return DailiesUtility::Instance->GetDailyGroupInfo(difficulty);
}

}  // namespace

void DailyFinishedPopup::Show(bool isCorrect, Difficulty difficulty, std::int32_t coins, std::int32_t currentGuess,
                              std::function<void()> onShareTextButton, std::function<void()> onBackButton,
                              std::function<void()> onSSButton, std::function<void()> onAdWatched) {
  _onAdWatchedAction = std::move(onAdWatched);
  SetLabelText(coinsLabel, FormatN0(coins, ScreenDigitGrouping()));
  SetLabelText(statusLabel, isCorrect ? "SUCCESS!" : "FAILURE!");
  SetLabelText(gameTypeLabel, GameTypeText("DAILY", difficulty));

  const DailyStatistics statistics = StatisticsOf(difficulty);
  SetLabelText(playsLabel, statistics.plays);
  SetLabelText(winPercLabel, statistics.winperc);
  SetLabelText(streakLabel, statistics.streak);
  SetLabelText(maxLabel, statistics.max);
  SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, isCorrect, currentGuess);

  SetButtonShown(shareTextAndroidButton, true);
  SetButtonShown(shareTextiOSButton, false);
  AddClick(shareTextAndroidButton, std::move(onShareTextButton));
  AddClick(backButton, std::move(onBackButton));
  AddClick(screenshotButton, std::move(onSSButton));
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

void DailyFinishedPopup::OnAdWatchButton() {
  assert(MultiplierAdUtility::Instance != nullptr && "The advert button needs a MultiplierAdUtility.");
  if (MultiplierAdUtility::Instance == nullptr) return;
  // The reward may arrive after the popup is gone (its scene unloaded during
  // the advert): then there is no round left to grant it to.
  MultiplierAdUtility::Instance->SetupAdAndPlay([popup = MakeHandle(*this)] {
    if (DailyFinishedPopup* live = popup.Get()) live->GrantReward();
  });
}

void DailyFinishedPopup::GrantReward() {
  // One bonus per round, even if the advert service reports a reward twice.
  if (_rewardGranted) return;
  _rewardGranted = true;
  if (_onAdWatchedAction) _onAdWatchedAction();
  if (Button* button = onAdWatchButton.Get()) button->SetInteractable(false);
}

Template<DailyFinishedPopup> DailyFinishedPopupTemplate() {
  return [](GameObject& parent) -> DailyFinishedPopup& {
    RoundPopupFrame frame = BuildRoundPopupFrame(parent, "DailyFinishedPopup");
    auto& popup = frame.root->AddComponent<DailyFinishedPopup>();
    GameObject& panel = *frame.panel;
    popup.anim = frame.anim;
    popup.statusLabel = AddPopupLabel(panel, "status", {0, -700}, {900, 110}, 96);
    popup.gameTypeLabel = AddPopupLabel(panel, "gameType", {0, -610}, {900, 60}, 44);
    popup.coinsLabel = AddCoinsRow(panel, -520);
    popup.playsLabel = AddPopupStatistic(panel, "plays", "PLAYED", -330, -380).value;
    popup.winPercLabel = AddPopupStatistic(panel, "winPerc", "WIN %", -110, -380).value;
    popup.streakLabel = AddPopupStatistic(panel, "streak", "STREAK", 110, -380).value;
    popup.maxLabel = AddPopupStatistic(panel, "max", "MAX STREAK", 330, -380).value;
    popup.guesses = AddGuessBars(panel, 130);
    // Both share buttons take the same place; Show picks the one in use.
    popup.shareTextiOSButton = AddPopupButton(panel, "shareTextiOS", "SHARE", {-230, 590}, PrimaryButtonColor);
    popup.shareTextAndroidButton = AddPopupButton(panel, "shareText", "SHARE", {-230, 590}, PrimaryButtonColor);
    popup.screenshotButton = AddPopupButton(panel, "screenshot", "SCREENSHOT", {230, 590}, SecondaryButtonColor);
    popup.backButton = AddPopupButton(panel, "back", "BACK", {-230, 730}, SecondaryButtonColor);
    popup.onAdWatchButton = AddPopupButton(panel, "watchAdvert", "+50% COINS (AD)", {230, 730}, AdvertButtonColor);
    popup.onAdWatchButton->onClick.AddListener([handle = MakeHandle(popup)] {
      if (DailyFinishedPopup* live = handle.Get()) live->OnAdWatchButton();
    });
    return popup;
  };
}

}  // namespace zr
