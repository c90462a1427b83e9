/*
 * Runs the load, show and reward cycle of one rewarded unit for the services derived from it. A
 * derived class stores an action with Remember, checks IsAdReady and calls Show. The reward event
 * then runs the action, and the hidden event or a failed display loads the next advert.
 */
#include "shop/rewarded_ad_unit.h"

#include "shop/ad_retry.h"

namespace zr {

void RewardedAdUnit::InitializeRewardedAds() {
  _adUnitId = _configuredAdUnitId;
  if (!_listening) {
    _adverts.AddListener(this);
    _listening = true;
  }
  LoadRewardedAd();
}

void RewardedAdUnit::LoadRewardedAd() { _adverts.LoadRewarded(_adUnitId); }

void RewardedAdUnit::OnDestroy() {
  // A derived class that overrides OnDestroy has to call this one, or the listener stays
  // registered.
  if (_listening) _adverts.RemoveListener(this);
  _listening = false;
}

bool RewardedAdUnit::IsAdReady() const { return !_adUnitId.empty() && _adverts.IsRewardedReady(_adUnitId); }

void RewardedAdUnit::Show() { _adverts.ShowRewarded(_adUnitId); }

void RewardedAdUnit::OnRewardedAdLoadedEvent(const std::string& unit) {
  if (IsOwnUnit(unit)) retryAttempt = 0;
}

void RewardedAdUnit::OnRewardedAdLoadFailedEvent(const std::string& unit) {
  if (!IsOwnUnit(unit)) return;
  ++retryAttempt;
  // On game time, as a sequence of this service, so it stops with it.
  Invoke([this] { LoadRewardedAd(); }, AdRetryDelaySeconds(retryAttempt));
}

void RewardedAdUnit::OnRewardedAdDisplayedEvent(const std::string&) {}

void RewardedAdUnit::OnRewardedAdFailedToDisplayEvent(const std::string& unit) {
  if (IsOwnUnit(unit)) LoadRewardedAd();
}

void RewardedAdUnit::OnRewardedAdClickedEvent(const std::string&) {}

void RewardedAdUnit::OnRewardedAdHiddenEvent(const std::string& unit) {
  if (IsOwnUnit(unit)) LoadRewardedAd();
}

void RewardedAdUnit::OnRewardedAdReceivedRewardEvent(const std::string& unit) {
  // Calling an empty std::function throws, so a reward that arrives before an action was stored is
  // ignored.
  if (IsOwnUnit(unit) && _onSuccessAction) _onSuccessAction();
}

void RewardedAdUnit::OnRewardedAdRevenuePaidEvent(const std::string&) {}

}  // namespace zr
