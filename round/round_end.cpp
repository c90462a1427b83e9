#include "round/round_end.h"

#include <functional>

#include "accounts/account_utility.h"
#include "accounts/pending_writes_utility.h"
#include "common/generic_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/game_object.h"
#include "records/challenge_finished_popup.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "records/daily_finished_popup.h"
#include "round/board_sounds.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shell/particle_utility.h"
#include "shell/round_sharing.h"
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

void TryShowInterstitial(bool forceShow) {
  if (InterstitialAdUtility::Instance != nullptr) InterstitialAdUtility::Instance->TryShow(forceShow);
}

// The board's actions as the popups run them.
struct PopupActions {
  std::function<void()> shareText;
  std::function<void()> shareScreenshot;
  std::function<void()> giveMultipliedCoins;
  std::function<void()> nextChallenge;
  std::function<void()> backToMenuDaily;
  std::function<void()> backToMenuChallenge;
};

void FinishChallengeRound(Preferences& preferences, const RoundBoard& board, int coins, ChallengeFinishedPopup* popup,
                          const PopupActions& actions) {
  const CurrentRoundInfo& round = board.RoundInfo();
  WritePref(preferences, PrefKeys::TotalChallenges, ReadPref(preferences, PrefKeys::TotalChallenges) + 1);
  auto* challenges = ChallengesUtility::Instance;
  if (board.IsCorrect() && challenges != nullptr) {
    challenges->AddCurrentEntryToDifficulty(round.CurrentWord, board.CurrentGuess(), round.Difficulty);
  }
  if (popup != nullptr) {
    popup->Show(board.IsCorrect(), round.Difficulty, coins, board.CurrentGuess(), actions.nextChallenge,
                actions.backToMenuChallenge, actions.shareScreenshot, actions.giveMultipliedCoins);
  }
  // The popup shows the run that is ending; only then is it closed.
  if (!board.IsCorrect() && challenges != nullptr) challenges->FinishChallenge(round.Difficulty);
}

void FinishDailyRound(const RoundBoard& board, int coins, DailyFinishedPopup* popup, const PopupActions& actions) {
  const CurrentRoundInfo& round = board.RoundInfo();
  if (DailiesUtility::Instance != nullptr) {
    DailiesUtility::Instance->AddDailyEntry(round.CurrentWord, board.CurrentGuess(), board.IsCorrect(),
                                            round.Difficulty);
  }
  if (popup != nullptr) {
    popup->Show(board.IsCorrect(), round.Difficulty, coins, board.CurrentGuess(), actions.shareText,
                actions.backToMenuDaily, actions.shareScreenshot, actions.giveMultipliedCoins);
  }
}

}  // namespace

void RoundEnd::OnFinishedRound() {
  // The coins, the record and its leaderboard row are one commit: an end cut
  // short never pays without recording (a daily paid twice) or moves the row
  // past the record.
  PendingWritesUtility::BatchScope roundEnd;
  const RoundEndScreen screen = _board.EndScreen();
  InfoContainer* header = screen.infoContainer.Get();
  if (header != nullptr) header->Show();
  const int coins = GetCoinsEarned();
  PayCoins(coins, header);
  // The RoundEnd lives as long as its owner's object, which the handle checks.
  const auto bound = [owner = MakeHandle(_owner), this](void (RoundEnd::*operation)()) {
    return [owner, this, operation] {
      if (owner) (this->*operation)();
    };
  };
  const PopupActions actions{
      .shareText = bound(&RoundEnd::ShareText),
      .shareScreenshot = bound(&RoundEnd::ShareScreenshot),
      .giveMultipliedCoins = bound(&RoundEnd::GiveMultipliedCoins),
      .nextChallenge = bound(&RoundEnd::SetupNextChallenge),
      .backToMenuDaily = bound(&RoundEnd::MoveToMainMenuDaily),
      .backToMenuChallenge = bound(&RoundEnd::MoveToMainMenuChallenge),
  };
  if (_board.RoundInfo().RoundType == RoundType::Challenge) {
    FinishChallengeRound(_preferences, _board, coins, screen.challengePopup.Get(), actions);
  } else {
    FinishDailyRound(_board, coins, screen.dailyPopup.Get(), actions);
    CopyResultsToClipboard();
  }
}

int RoundEnd::GetCoinsEarned() const {
  const CurrentRoundInfo& round = _board.RoundInfo();
  return zr::GetCoinsEarned(round.RoundType, round.Difficulty, _board.CurrentGuess(), _board.IsCorrect());
}

void RoundEnd::GiveMultipliedCoins() {
  const RoundEndScreen screen = _board.EndScreen();
  if (ParticleUtility::Instance != nullptr) {
    ParticleUtility::Instance->SpawnGenericCoinParticlesAtLocation(screen.explosionPosition);
  }
  PlayBoardSound(BoardSounds::CoinExplosion);
  PayCoins(BonusCoins(GetCoinsEarned()), screen.infoContainer.Get());
}

void RoundEnd::CopyResultsToClipboard() {
  if (GenericUtility::Instance != nullptr) GenericUtility::Instance->CopyToClipboard(_board.GetResultsString());
}

void RoundEnd::ShareText() { _owner.StartSequence(ShareTextSequence(_board.GetResultsString())); }

void RoundEnd::ShareScreenshot() { _owner.StartSequence(TakeSSAndShare(_board.GetResultsString())); }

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

void RoundEnd::SetupNextChallenge() {
  if (!StartLeaving()) return;
  TryShowInterstitial(IsInterstitialForced(_preferences));
  if (CurrentRoundUtility::Instance != nullptr) {
    CurrentRoundUtility::Instance->StartChallengeRound(_board.RoundInfo().Difficulty);
  }
  _board.MoveToPlayScene();
}

bool RoundEnd::IsInterstitialForced(const Preferences& preferences) {
  return ReadPref(preferences, PrefKeys::TotalChallenges) % 2 == 0;
}

bool RoundEnd::StartLeaving() {
  if (_hasLeft) return false;
  _hasLeft = true;
  return true;
}

}  // namespace zr
