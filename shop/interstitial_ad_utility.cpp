/*
 * Keeps one interstitial advert in circulation. Initialising starts the first load, and a hidden
 * advert or a failed display starts the next one at once, while a failed load tries again after a
 * delay. TryShow uses up the loaded advert and records the time through GenericUtility.
 * InitializeInterstitialAds has to come first, because TryShow shows nothing while adUnitId is
 * empty.
 */
#include "shop/interstitial_ad_utility.h"

#include "accounts/account_utility.h"
#include "common/generic_utility.h"
#include "common/preference_keys.h"
#include "shop/ad_retry.h"

namespace zr {

void InterstitialAdUtility::Awake() { Instance = this; }

void InterstitialAdUtility::OnDestroy() {
  if (_listening) _adverts.RemoveListener(this);
  _listening = false;
  if (Instance == this) Instance = nullptr;
}

void InterstitialAdUtility::InitializeInterstitialAds() {
  adUnitId = _configuredAdUnitId;
  if (!_listening) {
    _adverts.AddListener(this);
    _listening = true;
  }
  LoadInterstitial();
}

void InterstitialAdUtility::LoadInterstitial() { _adverts.LoadInterstitial(adUnitId); }

bool InterstitialAdUtility::IsAdFree() {
  return AccountUtility::Instance != nullptr && AccountUtility::Instance->IsAdFree();
}

void InterstitialAdUtility::TryShow(bool forceShow) {
  GenericUtility* generic = GenericUtility::Instance;
  if (IsAdFree() || generic == nullptr) return;
  // This test comes before forceShow is looked at, so even a forced call shows nothing while no
  // time is stored.
  if (ReadPref(_preferences, PrefKeys::LastAdWatched).empty()) {
    // A fresh install starts its spacing now instead of greeting the player
    // with an advert.
    generic->SetAdWatchTime();
    return;
  }
  if (!forceShow && !generic->HasItBeenXMinutes(kMinutesBetweenAdverts)) return;
  // Returning here leaves the stored time alone, so a call that finds no advert ready does not
  // restart the 8 minutes.
  if (adUnitId.empty() || !_adverts.IsInterstitialReady(adUnitId)) return;
  _adverts.ShowInterstitial(adUnitId);
  generic->SetAdWatchTime();
}

void InterstitialAdUtility::OnInterstitialLoadedEvent(const std::string&) { retryAttempt = 0; }

void InterstitialAdUtility::OnInterstitialLoadFailedEvent(const std::string&) {
  // Counted before the delay is computed, so the first failure asks for the delay of attempt 1.
  ++retryAttempt;
  Invoke([this] { LoadInterstitial(); }, AdRetryDelaySeconds(retryAttempt));
}

void InterstitialAdUtility::OnInterstitialDisplayedEvent(const std::string&) {}

void InterstitialAdUtility::OnInterstitialAdFailedToDisplayEvent(const std::string&) { LoadInterstitial(); }

void InterstitialAdUtility::OnInterstitialClickedEvent(const std::string&) {}

void InterstitialAdUtility::OnInterstitialHiddenEvent(const std::string&) { LoadInterstitial(); }

}  // namespace zr
