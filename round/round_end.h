#pragma once

#include "platform/engine/component.h"
#include "platform/preferences.h"
#include "round/round_board.h"

namespace zr {

// The end of a round, the same on both boards, written once: the coins, the
// challenge count, the records, the finished popup and its actions, the
// result on the clipboard, the shares, the bonus coins and leaving the
// screen with an interstitial offer. Each play controller holds one and
// forwards its own round-end operations to it.
//
// `owner` is the board's component and `board` the same board: sequences run
// on the owner, and every action handed to the popups (which may run after
// the screen is gone, from an advert reward) does nothing once the owner's
// object is destroyed. Both outlive the RoundEnd, whose member they are.
//
// Services are reached through their Instances (AccountUtility,
// DailiesUtility, ChallengesUtility, CurrentRoundUtility,
// LoadingScreenController, InterstitialAdUtility, ParticleUtility,
// GenericUtility); one that is not registered is skipped, so a missing
// advert never keeps the player on the board.
class RoundEnd {
 public:
  RoundEnd(Component& owner, RoundBoard& board, Preferences& preferences)
      : _owner(owner), _board(board), _preferences(preferences) {}
  RoundEnd(const RoundEnd&) = delete;
  RoundEnd& operator=(const RoundEnd&) = delete;

  // Shows the header, pays GetCoinsEarned() with the header counting up over
  // 1 s, records the round, opens the popup of the round's type with the
  // actions; a daily's result then goes to the clipboard. A challenge round,
  // won or lost, first adds one to "TOTAL_CHALLENGES"; a lost one closes the
  // run after its popup has opened. The coins, the record and the
  // leaderboard row go to the store in one commit. Call once, when the board
  // knows the outcome.
  void OnFinishedRound();

  // The coins the round pays, from its type, difficulty, guesses and outcome.
  int GetCoinsEarned() const;
  // The advert bonus: coin particles at the explosion position,
  // "coin_explosion", half the round's coins rounded up, and the header
  // counting up over 1 s. No guard of its own: the popups allow one reward.
  void GiveMultipliedCoins();
  void CopyResultsToClipboard();
  // The two share sequences, run on the owner.
  void ShareText();
  void ShareScreenshot();

  // The popups' ways out. Only the first one pressed acts: a second press
  // while the screen is already leaving would load the next scene twice.
  // Daily: to the main menu, then an unforced interstitial offer.
  void MoveToMainMenuDaily();
  // Challenge: an interstitial offer, forced when "TOTAL_CHALLENGES" is even,
  // then the main menu.
  void MoveToMainMenuChallenge();
  // The same offer, a new challenge word of the round's difficulty, then a
  // fresh scene of this board.
  void SetupNextChallenge();

  bool HasLeft() const { return _hasLeft; }
  // True when the count of finished challenge rounds is even.
  static bool IsInterstitialForced(const Preferences& preferences);

 private:
  bool StartLeaving();

  Component& _owner;
  RoundBoard& _board;
  Preferences& _preferences;
  bool _hasLeft = false;
};

}  // namespace zr
