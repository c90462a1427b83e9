#pragma once

#include <functional>
#include <string>
#include <utility>

#include "shop/rewarded_ad_unit.h"

namespace zr {

// The rewarded advert of the round-finished popups: a bonus on the round's
// coins, with no daily limit. Showing one restarts the interstitial spacing
// (GenericUtility::SetAdWatchTime). `Instance` is set in Awake and cleared in
// OnDestroy (if it is still this one).
class MultiplierAdUtility : public RewardedAdUnit {
 public:
  static inline MultiplierAdUtility* Instance = nullptr;

  MultiplierAdUtility(AdvertMediation& adverts, std::string configuredAdUnitId)
      : RewardedAdUnit(adverts, std::move(configuredAdUnitId)) {}

  void Awake() override;
  void OnDestroy() override;

  // Remembers `onSuccess` and, when an advert is ready, shows it. `onSuccess`
  // runs only when the reward arrives, at most once per reward event; when no
  // advert is ready nothing is shown and nothing runs.
  void SetupAdAndPlay(std::function<void()> onSuccess);
};

}  // namespace zr
