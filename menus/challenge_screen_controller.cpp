/*
 * Prepares one play button and its caption per difficulty, then starts a challenge round on this
 * screen's board when one is clicked.
 */
#include "menus/challenge_screen_controller.h"

#include "platform/engine/game_object.h"
#include "records/challenges_utility.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};

// A run is under way when its count of solved words is a number other than 0.
bool RunUnderWay(Difficulty difficulty) {
  // Without the records service no run is known, so the caption becomes "NEW GAME".
  if (ChallengesUtility::Instance == nullptr) return false;
  const std::string current = ChallengesUtility::Instance->GetChallengeGroupInfo(difficulty).current;
  return !current.empty() && current != "0";
}

}  // namespace

void ChallengeScreenController::Init() {
  for (Difficulty difficulty : kDifficulties) {
    // The enum value is the index, so Easy, Medium and Hard must stay 0, 1 and 2 to match the
    // three rows.
    DifficultyRow& row = rows[static_cast<std::size_t>(difficulty)];
    if (auto* button = row.playButton.Get()) {
      // Init runs at each opening; without this, the third opening would leave three listeners and
      // one click would start three rounds.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([self = MakeHandle(*this), difficulty] {
        if (auto* screen = self.Get()) screen->StartChallengeRound(difficulty);
      });
      button->SetInteractable(true);
    }
    if (auto* text = row.newGameText.Get()) text->SetText(RunUnderWay(difficulty) ? "CONTINUE" : "NEW GAME");
  }
}

void ChallengeScreenController::StartChallengeRound(Difficulty difficulty) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  StartRound({RoundType::Challenge, difficulty, _board});
}

}  // namespace zr
