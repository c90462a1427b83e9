#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/preferences.h"
#include "shop/rewarded_ad_unit.h"

namespace zr {

// The rewarded advert of the coins menu, with an allowance of three a day kept
// in the local preferences ("REMAINING_COIN_ADS", renewed at the first check
// after local midnight, "LAST_COIN_RESET"). `Instance` is set in Awake and
// cleared in OnDestroy (if it is still this one).
class CoinAdUtility : public RewardedAdUnit {
 public:
  static inline CoinAdUtility* Instance = nullptr;
  static constexpr int kDailyAllowance = 3;

  CoinAdUtility(AdvertMediation& adverts, Preferences& preferences, Clock& clock, std::string configuredAdUnitId)
      : RewardedAdUnit(adverts, std::move(configuredAdUnitId)), _preferences(preferences), _clock(clock) {}

  void Awake() override;
  void OnDestroy() override;

  // Coin adverts left today. When a day has passed since the last renewal
  // this renews the allowance first (stores today's local midnight and 3).
  int GetHowManyRemainingCoinAdsLeft();

  // True when the allowance is due for renewal: never renewed, an unreadable
  // renewal time, or at least 24 wall-clock hours since the stored midnight.
  bool HasBeenADay() const;

  // Remembers `onSuccess`; when an advert is ready, spends one of today's
  // allowance and shows it (the allowance is spent whether or not the reward
  // follows, and never below 0). The caller checks that adverts are left;
  // when none is ready nothing happens.
  void SetupAdAndPlay(std::function<void()> onSuccess);

 private:
  Preferences& _preferences;
  Clock& _clock;
};

}  // namespace zr
