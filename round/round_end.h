#pragma once

#include <functional>

#include "platform/engine/handle.h"
#include "platform/engine/vec2.h"
#include "platform/preferences.h"
#include "words/current_round_info.h"
#include "common/difficulty.h"

namespace zr {

class ChallengeFinishedPopup;
class DailyFinishedPopup;
class InfoContainer;

// A round as it ended on a board.
struct FinishedRound {
  const CurrentRoundInfo& round;
  int guessesUsed = 0;
  bool isCorrect = false;
  int coinsEarned = 0;
};

// The objects of the play screen the round end shows.
struct RoundEndScreen {
  Handle<InfoContainer> infoContainer;
  Handle<DailyFinishedPopup> dailyPopup;
  Handle<ChallengeFinishedPopup> challengePopup;
};

// The board's own operations, run by the finished popups' buttons and by the
// end of a daily.
struct RoundEndActions {
  std::function<void()> shareText;
  std::function<void()> shareScreenshot;
  std::function<void()> giveMultipliedCoins;
  std::function<void()> nextChallenge;
  std::function<void()> backToMenuDaily;
  std::function<void()> backToMenuChallenge;
  std::function<void()> copyResultsToClipboard;
};

// The end of a round, the same on both boards: the coins, the challenge
// count, the records, the finished popup and its actions, and leaving the
// screen with an interstitial offer. Each board keeps one for its screen.
//
// Services are reached through their Instances (AccountUtility,
// DailiesUtility, ChallengesUtility, CurrentRoundUtility,
// LoadingScreenController, InterstitialAdUtility, ParticleUtility); a service
// that is not registered is skipped, so a missing advert never keeps the
// player on the board.
class RoundEnd {
 public:
  explicit RoundEnd(Preferences& preferences) : _preferences(preferences) {}

  // Shows the header, pays `coinsEarned` with the header counting up over
  // 1 s, records the round, opens the popup of the round's type with the
  // actions; a daily's result then goes to the clipboard. A challenge round,
  // won or lost, first adds one to "TOTAL_CHALLENGES"; a lost one closes the
  // run after its popup has opened. The coins, the record and the
  // leaderboard row go to the store in one commit.
  void Finish(const FinishedRound& finished, const RoundEndScreen& screen, const RoundEndActions& actions);

  // The advert bonus: coin particles at `explosionPosition`,
  // "coin_explosion", half the round's coins rounded up, and the header
  // counting up over 1 s. No guard of its own: the popups allow one reward.
  static void GiveBonusCoins(int coinsEarned, Vec2 explosionPosition, InfoContainer* header);

  // The popups' ways out. Only the first one pressed acts: a second press
  // while the screen is already leaving would load the next scene twice.
  // Daily: to the main menu, then an unforced interstitial offer.
  void MoveToMainMenuDaily();
  // Challenge: an interstitial offer, forced when "TOTAL_CHALLENGES" is even,
  // then the main menu.
  void MoveToMainMenuChallenge();
  // The same offer, a new challenge word of `difficulty`, then a fresh play
  // scene through `loadPlayScene`.
  void SetupNextChallenge(Difficulty difficulty, const std::function<void()>& loadPlayScene);

  bool HasLeft() const { return _hasLeft; }
  // True when the count of finished challenge rounds is even.
  static bool IsInterstitialForced(const Preferences& preferences);

 private:
  bool StartLeaving();
  static void TryShowInterstitial(bool forceShow);

  Preferences& _preferences;
  bool _hasLeft = false;
};

}  // namespace zr
