/*
 * Builds the popup shown at the end of a daily and fills it with the result and the player's
 * statistics. The template creates the objects and stores their handles in the component; Show
 * then writes the texts, attaches the actions and triggers the opening animation. Show needs those
 * handles set, and it reads the statistics from DailiesUtility once, so later changes of the
 * record do not reach an open popup.
 */
#include "records/daily_finished_popup.h"

#include <cassert>
#include <utility>

#include "platform/engine/game_object.h"
#include "records/dailies_utility.h"
#include "common/generic_utility.h"
#include "common/layout/palette.h"
#include "common/number_format.h"

namespace zr {

namespace {

// The assert reports a missing service during development; where asserts are compiled out, default
// statistics are returned rather than using a null pointer.
DailyStatistics StatisticsOf(Difficulty difficulty) {
  assert(DailiesUtility::Instance != nullptr && "DailyFinishedPopup needs a DailiesUtility.");
  if (DailiesUtility::Instance == nullptr) return {};
  return DailiesUtility::Instance->GetDailyGroupInfo(difficulty);
}

}  // namespace

void DailyFinishedPopup::Show(bool isCorrect, Difficulty difficulty, std::int32_t coins, std::int32_t currentGuess,
                              std::function<void()> onShareTextButton, std::function<void()> onBackButton,
                              std::function<void()> onSSButton, std::function<void()> onAdWatched) {
  SetAdWatchedAction(std::move(onAdWatched));
  SetLabelText(coinsLabel, FormatN0(coins, ScreenDigitGrouping()));
  SetLabelText(statusLabel, isCorrect ? "SUCCESS!" : "FAILURE!");
  SetLabelText(gameTypeLabel, GameTypeText("DAILY", difficulty));

  // Nothing is added here for the round just ended, so AddDailyEntry must have run before Show for
  // the figures to include it. A recorded loss then shows a streak of 0.
  const DailyStatistics statistics = StatisticsOf(difficulty);
  SetLabelText(playsLabel, statistics.plays);
  // The value is bare digits, such as 60; the percent sign stands in the caption set by the
  // template.
  SetLabelText(winPercLabel, statistics.winperc);
  SetLabelText(streakLabel, statistics.streak);
  SetLabelText(maxLabel, statistics.max);
  SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, isCorrect, currentGuess);

  SetButtonShown(shareTextAndroidButton, true);
  SetButtonShown(shareTextiOSButton, false);
  // The share action goes to the shown button alone; the hidden one gets no listener.
  AddClick(shareTextAndroidButton, std::move(onShareTextButton));
  AddClick(backButton, std::move(onBackButton));
  AddClick(screenshotButton, std::move(onSSButton));
  // Without an animator the texts and actions are still set, but no opening is triggered.
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

// Returns a function that builds a new popup under the given parent on each call. The component is
// added to the frame's root first, because the later steps store their handles in it.
Template<DailyFinishedPopup> DailyFinishedPopupTemplate() {
  return [](GameObject& parent) -> DailyFinishedPopup& {
    RoundPopupFrame frame = BuildRoundPopupFrame(parent, "DailyFinishedPopup");
    auto& popup = frame.root->AddComponent<DailyFinishedPopup>();
    AddRoundPopupParts(popup, frame);
    GameObject& statistics = AddStatisticsRow(*frame.panel, 0);
    // Only the value labels are kept: these four captions do not change with the outcome.
    popup.playsLabel = AddPopupStatistic(statistics, "plays", "PLAYED").value;
    popup.winPercLabel = AddPopupStatistic(statistics, "winPerc", "WIN %").value;
    popup.streakLabel = AddPopupStatistic(statistics, "streak", "STREAK").value;
    popup.maxLabel = AddPopupStatistic(statistics, "max", "MAX STREAK").value;
    // Both share buttons take the same place; Show picks the one in use.
    popup.shareTextiOSButton =
        AddPopupButton(*frame.panel, "shareTextiOS", "SHARE", 0, PopupSide::Left, ui::Palette::Primary);
    popup.shareTextAndroidButton =
        AddPopupButton(*frame.panel, "shareText", "SHARE", 0, PopupSide::Left, ui::Palette::Primary);
    return popup;
  };
}

}  // namespace zr
