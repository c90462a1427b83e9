#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "words/current_round_info.h"
#include "common/difficulty.h"

namespace zr {

// The single-instance service that prepares the next round. The screen that
// starts a round calls StartDailyRound or StartChallengeRound and then loads
// the play scene; the play board takes GetCurrentRoundInfo() when it is
// created. Lives on an object that survives scene loads; reached through
// `Instance`. Needs WordUtility::Instance, loaded, whenever a round is prepared.
class CurrentRoundUtility : public Component {
 public:
  // Set when the service is created, cleared when it is destroyed.
  static inline CurrentRoundUtility* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Replace the prepared round with a new record; neither loads a scene.
  void StartDailyRound(Difficulty difficulty);
  // Also logs "CURRENT WORD: " and the word.
  void StartChallengeRound(Difficulty difficulty);

  // The record itself, shared: a board keeps the round it took even after the
  // next one is prepared. Empty until the first round is prepared.
  std::shared_ptr<const CurrentRoundInfo> GetCurrentRoundInfo() const { return _currentRoundInfo; }

 private:
  std::shared_ptr<const CurrentRoundInfo> _currentRoundInfo;
};

}  // namespace zr
