/*
 * Fills one container for one difficulty at a time and is set up again whenever the chosen
 * difficulty changes. Setup binds the buttons, copies the day's statistics into the labels and
 * bars, and then chooses between ready and locked. The lock ends through the timer's callback, and
 * the play button leads to StartRound with the stored board.
 */
#include "menus/daily_container.h"

#include "menus/daily_leaderboard_controller.h"
#include "menus/menu_parts.h"
#include "records/dailies_utility.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

void SetText(const Handle<TextLabel>& label, const std::string& text) {
  if (TextLabel* shown = label.Get()) shown->SetText(text);
}

}  // namespace

void DailyContainer::Setup(Difficulty difficulty) {
  auto self = MakeHandle(*this);
  // Replaced rather than added, since Setup runs again per difficulty and an older handler would
  // start that round too.
  MenuParts::ReplaceClick(playButton, [self, difficulty] {
    if (auto* container = self.Get()) container->StartDailyRound(difficulty);
  });
  MenuParts::ReplaceClick(leaderboardButton, [self, difficulty] {
    if (auto* container = self.Get()) container->OpenLeaderboard(difficulty);
  });
  // Without the service the buttons are bound, but labels and lock keep their previous state.
  if (DailiesUtility::Instance == nullptr) return;
  const DailyStatistics statistics = DailiesUtility::Instance->GetDailyGroupInfo(difficulty);
  SetText(playsLabel, statistics.plays);
  SetText(winPercLabel, statistics.winperc);
  SetText(streakLabel, statistics.streak);
  SetText(maxLabel, statistics.max);
  SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, false, 0);
  GenericTimespanTimer* countdown = timer.Get();
  if (countdown == nullptr) return;
  if (!DailiesUtility::Instance->HasPlayerPlayedTodayByDifficulty(difficulty)) {
    // This also stops a countdown left from another difficulty, whose ticks would overwrite
    // "READY".
    countdown->OverrideLabel("READY");
    return ShowLocked(false);
  }
  countdown->SetupTimer(DailiesUtility::Instance->TimeUntilTomorrow(), [self] {
    auto* container = self.Get();
    if (container == nullptr) return;
    container->ShowLocked(false);
    // The last tick has just written "00:00:00", which this replaces.
    if (auto* shown = container->timer.Get()) shown->OverrideLabel("READY");
  });
  countdown->StartTimer();
  ShowLocked(true);
}

void DailyContainer::ShowLocked(bool locked) {
  if (Button* play = playButton.Get()) play->SetInteractable(!locked);
  if (GameObject* caption = lockCaption.Get()) caption->SetActive(locked);
  SetText(playText, locked ? PlayedText : PlayText);
}

void DailyContainer::StartDailyRound(Difficulty difficulty) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  StartRound({RoundType::Daily, difficulty, _board});
}

void DailyContainer::OpenLeaderboard(Difficulty difficulty) {
  if (auto* leaderboard = leaderboardController.Get()) leaderboard->OpenLeaderboard(difficulty);
}

}  // namespace zr
