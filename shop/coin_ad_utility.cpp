#include "shop/coin_ad_utility.h"

#include <algorithm>
#include <chrono>

#include "platform/local_date_time_json.h"
#include "platform/log.h"
#include "common/preference_keys.h"

namespace zr {

void CoinAdUtility::Awake() { Instance = this; }

void CoinAdUtility::OnDestroy() {
  RewardedAdUnit::OnDestroy();
  if (Instance == this) Instance = nullptr;
}

bool CoinAdUtility::HasBeenADay() const {
  const std::string lastReset = ReadPref(_preferences, PrefKeys::LastCoinReset);
  if (lastReset.empty()) return true;
  const auto resetAt = LocalDateTimeFromJson(lastReset);
  if (!resetAt) {
    // Renewing is the player's side of an unreadable value.
    Log("unreadable LAST_COIN_RESET: " + lastReset);
    return true;
  }
  // Wall-clock difference, so a midnight turns it true even on the days the
  // clocks change.
  return _clock.WallClockSince(*resetAt) >= std::chrono::hours(24);
}

int CoinAdUtility::GetHowManyRemainingCoinAdsLeft() {
  if (!HasBeenADay()) return ReadPref(_preferences, PrefKeys::RemainingCoinAds);
  const UtcTime midnight = _clock.LocalMidnight(_clock.LocalDate());
  WritePref(_preferences, PrefKeys::LastCoinReset, LocalDateTimeToJson(midnight, _clock));
  WritePref(_preferences, PrefKeys::RemainingCoinAds, kDailyAllowance);
  return kDailyAllowance;
}

void CoinAdUtility::SetupAdAndPlay(std::function<void()> onSuccess) {
  const int remaining = GetHowManyRemainingCoinAdsLeft();
  Remember(std::move(onSuccess));
  if (!IsAdReady()) return;
  // The menu stops at 0; a call past it still must not store a negative count.
  WritePref(_preferences, PrefKeys::RemainingCoinAds, std::max(remaining - 1, 0));
  Show();
}

}  // namespace zr
