/*
 * Prepares three independent rows, each from the played state at the moment Init runs. A row is
 * either unlocked at once or locked with a countdown that later runs the same unlock step, and its
 * button starts a daily round on the stored board.
 */
#include "menus/daily_screen_controller.h"

#include <string>

#include "platform/engine/game_object.h"
#include "records/dailies_utility.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};
constexpr const char* kNames[] = {"EASY", "MEDIUM", "HARD"};

}  // namespace

void DailyScreenController::Init() {
  for (Difficulty difficulty : kDifficulties) SetupRow(difficulty);
}

void DailyScreenController::SetupRow(Difficulty difficulty) {
  // The enum value is the index into both rows and kNames, so their order must match it.
  const auto index = static_cast<std::size_t>(difficulty);
  DifficultyRow& row = rows[index];
  auto* button = row.playButton.Get();
  auto* timer = row.timer.Get();
  if (button == nullptr || timer == nullptr) return;
  // Init runs at every opening; without this, one click would start several rounds.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([self = MakeHandle(*this), difficulty] {
    if (auto* screen = self.Get()) screen->StartDailyRound(difficulty);
  });
  const bool played = DailiesUtility::Instance != nullptr && DailiesUtility::Instance->HasPlayerPlayedTodayByDifficulty(difficulty);
  // Copies of the handles and the index, not a reference to the row, because the timer may run
  // this much later.
  auto unlock = [playButton = row.playButton, playText = row.playText, timerHandle = row.timer, index] {
    if (auto* unlocked = playButton.Get()) unlocked->SetInteractable(true);
    if (auto* text = playText.Get()) text->SetText(kNames[index]);
    if (auto* shown = timerHandle.Get()) shown->OverrideLabel("READY");
  };
  // OverrideLabel inside also stops a countdown from an earlier opening.
  if (!played) return unlock();
  timer->SetupTimer(_clock.TimeUntilNextLocalMidnight(), unlock);
  timer->StartTimer();
  button->SetInteractable(false);
  if (auto* text = row.playText.Get()) text->SetText(std::string(kNames[index]) + " - PLAYED TODAY");
}

void DailyScreenController::StartDailyRound(Difficulty difficulty) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  StartRound({RoundType::Daily, difficulty, _board});
}

}  // namespace zr
