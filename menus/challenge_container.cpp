/*
 * Fills one difficulty's panel from the challenge statistics and ties its two buttons to that
 * difficulty. Setup does both, and a later click goes through a handle to StartChallengeRound or
 * OpenLeaderboard.
 */
#include "menus/challenge_container.h"

#include <string>

#include "menus/challenge_leaderboard_controller.h"
#include "menus/menu_parts.h"
#include "records/challenges_utility.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

void SetText(const Handle<TextLabel>& label, const std::string& text) {
  if (TextLabel* shown = label.Get()) shown->SetText(text);
}

// "current" is plain decimal digits; anything that reads as 0 (or not at
// all) is no run.
bool RunUnderWay(const std::string& current) {
  // One non-zero digit is enough: "10" is a run at its first character, while "0" and "" fall
  // through to false.
  for (char digit : current) {
    if (digit >= '1' && digit <= '9') return true;
  }
  return false;
}

}  // namespace

void ChallengeContainer::Setup(Difficulty difficulty) {
  // The listeners keep a handle and not `this`, so a click that comes after the container is
  // destroyed does nothing.
  auto self = MakeHandle(*this);
  MenuParts::ReplaceClick(playButton, [self, difficulty] {
    if (auto* container = self.Get()) container->StartChallengeRound(difficulty);
  });
  MenuParts::ReplaceClick(leaderboardButton, [self, difficulty] {
    if (auto* container = self.Get()) container->OpenLeaderboard(difficulty);
  });
  if (ChallengesUtility::Instance != nullptr) {
    const ChallengeStatistics statistics = ChallengesUtility::Instance->GetChallengeGroupInfo(difficulty);
    SetText(finishedRuns, std::to_string(statistics.finishedRuns));
    SetText(currentLabel, statistics.current);
    SetText(bestLabel, statistics.best);
    SetupGuessBars(guesses, statistics.tries, statistics.correctAmount, false, 0);
    SetText(newGameText, RunUnderWay(statistics.current) ? "CONTINUE" : "NEW GAME");
  }
  // Outside the statistics check, so the button works even when there is no ChallengesUtility and
  // the labels keep their old text.
  if (Button* play = playButton.Get()) play->SetInteractable(true);
}

void ChallengeContainer::StartChallengeRound(Difficulty difficulty) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  StartRound({RoundType::Challenge, difficulty, _board});
}

void ChallengeContainer::OpenLeaderboard(Difficulty difficulty) {
  if (auto* leaderboard = leaderboardController.Get()) leaderboard->OpenLeaderboard(difficulty);
}

}  // namespace zr
