#include "round/round_end.h"

#include <cmath>

#include "accounts/account_utility.h"
#include "accounts/pending_writes_utility.h"
#include "round/board_sounds.h"
#include "records/challenge_finished_popup.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "records/daily_finished_popup.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shell/particle_utility.h"
#include "common/preference_keys.h"
#include "shop/interstitial_ad_utility.h"
#include "words/current_round_utility.h"
#include "words/round_results.h"

namespace zr {

namespace {

constexpr float kCoinCountDelaySeconds = 1.0f;

void PayCoins(int coins, InfoContainer* header) {
  if (AccountUtility::Instance != nullptr) AccountUtility::Instance->GiveCoins(coins);
  if (header != nullptr) header->UpdateCoins(kCoinCountDelaySeconds);
}

void FinishChallengeRound(Preferences& preferences, const FinishedRound& finished, ChallengeFinishedPopup* popup,
                          const RoundEndActions& actions) {
  const auto& round = finished.round;
  WritePref(preferences, PrefKeys::TotalChallenges, ReadPref(preferences, PrefKeys::TotalChallenges) + 1);
  auto* challenges = ChallengesUtility::Instance;
  if (finished.isCorrect && challenges != nullptr) {
    challenges->AddCurrentEntryToDifficulty(round.CurrentWord, finished.guessesUsed, round.Difficulty);
  }
  if (popup != nullptr) {
    popup->Show(finished.isCorrect, round.Difficulty, finished.coinsEarned, finished.guessesUsed,
                actions.nextChallenge, actions.backToMenuChallenge, actions.shareScreenshot,
                actions.giveMultipliedCoins);
  }
  // The popup shows the run that is ending; only then is it closed.
  if (!finished.isCorrect && challenges != nullptr) challenges->FinishChallenge(round.Difficulty);
}

void FinishDailyRound(const FinishedRound& finished, DailyFinishedPopup* popup, const RoundEndActions& actions) {
  const auto& round = finished.round;
  if (DailiesUtility::Instance != nullptr) {
    DailiesUtility::Instance->AddDailyEntry(round.CurrentWord, finished.guessesUsed, finished.isCorrect,
                                            round.Difficulty);
  }
  if (popup != nullptr) {
    popup->Show(finished.isCorrect, round.Difficulty, finished.coinsEarned, finished.guessesUsed,
                actions.shareText, actions.backToMenuDaily, actions.shareScreenshot, actions.giveMultipliedCoins);
  }
  if (actions.copyResultsToClipboard) actions.copyResultsToClipboard();
}

}  // namespace

void RoundEnd::Finish(const FinishedRound& finished, const RoundEndScreen& screen, const RoundEndActions& actions) {
  // The coins, the record and its leaderboard row are one commit: an end cut
  // short never pays without recording (a daily paid twice) or moves the row
  // past the record.
  PendingWritesUtility::BatchScope roundEnd;
  InfoContainer* header = screen.infoContainer.Get();
  if (header != nullptr) header->Show();
  PayCoins(finished.coinsEarned, header);
  if (finished.round.RoundType == RoundType::Challenge) {
    FinishChallengeRound(_preferences, finished, screen.challengePopup.Get(), actions);
  } else {
    FinishDailyRound(finished, screen.dailyPopup.Get(), actions);
  }
}

void RoundEnd::GiveBonusCoins(int coinsEarned, Vec2 explosionPosition, InfoContainer* header) {
  if (ParticleUtility::Instance != nullptr) {
    ParticleUtility::Instance->SpawnGenericCoinParticlesAtLocation(explosionPosition);
  }
  PlayBoardSound(BoardSounds::CoinExplosion);
  PayCoins(BonusCoins(coinsEarned), header);
}

void RoundEnd::MoveToMainMenuDaily() {
  if (!StartLeaving()) return;
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->MoveToMainMenu();
  TryShowInterstitial(false);
}

void RoundEnd::MoveToMainMenuChallenge() {
  if (!StartLeaving()) return;
  TryShowInterstitial(IsInterstitialForced(_preferences));
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->MoveToMainMenu();
}

void RoundEnd::SetupNextChallenge(Difficulty difficulty, const std::function<void()>& loadPlayScene) {
  if (!StartLeaving()) return;
  TryShowInterstitial(IsInterstitialForced(_preferences));
  if (CurrentRoundUtility::Instance != nullptr) CurrentRoundUtility::Instance->StartChallengeRound(difficulty);
  if (loadPlayScene) loadPlayScene();
}

bool RoundEnd::IsInterstitialForced(const Preferences& preferences) {
  return ReadPref(preferences, PrefKeys::TotalChallenges) % 2 == 0;
}

bool RoundEnd::StartLeaving() {
  if (_hasLeft) return false;
  _hasLeft = true;
  return true;
}

void RoundEnd::TryShowInterstitial(bool forceShow) {
  if (InterstitialAdUtility::Instance != nullptr) InterstitialAdUtility::Instance->TryShow(forceShow);
}

}  // namespace zr
