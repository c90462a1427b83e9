#pragma once

#include <string>

namespace zr {

// Events of the advert mediation service. Every event names the ad unit it is
// about. Rewarded events reach every listener whatever the unit; a listener
// that serves one unit ignores the others. Delivered on the main thread.
// Default bodies do nothing, so a listener overrides what it handles.
class AdvertListener {
 public:
  virtual ~AdvertListener() = default;
  virtual void OnInitialised() {}

  virtual void OnRewardedLoaded(const std::string& /*unit*/) {}
  virtual void OnRewardedLoadFailed(const std::string& /*unit*/) {}
  virtual void OnRewardedDisplayed(const std::string& /*unit*/) {}
  virtual void OnRewardedDisplayFailed(const std::string& /*unit*/) {}
  virtual void OnRewardedClicked(const std::string& /*unit*/) {}
  virtual void OnRewardedHidden(const std::string& /*unit*/) {}
  virtual void OnRewardReceived(const std::string& /*unit*/, const std::string& /*label*/, int /*amount*/) {}
  virtual void OnRewardedRevenuePaid(const std::string& /*unit*/) {}

  virtual void OnInterstitialLoaded(const std::string& /*unit*/) {}
  virtual void OnInterstitialLoadFailed(const std::string& /*unit*/) {}
  virtual void OnInterstitialDisplayed(const std::string& /*unit*/) {}
  virtual void OnInterstitialDisplayFailed(const std::string& /*unit*/) {}
  virtual void OnInterstitialClicked(const std::string& /*unit*/) {}
  virtual void OnInterstitialHidden(const std::string& /*unit*/) {}
};

// The advert mediation service: rewarded and interstitial adverts by ad unit.
// An advert is ready after a load succeeded and until it is shown. Showing an
// advert that is not ready does nothing. Main thread only.
class AdvertMediation {
 public:
  virtual ~AdvertMediation() = default;

  // Listeners are not owned and must be removed before they are destroyed.
  virtual void AddListener(AdvertListener* listener) = 0;
  virtual void RemoveListener(AdvertListener* listener) = 0;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialise() = 0;

  virtual void LoadRewarded(const std::string& unit) = 0;
  virtual bool IsRewardedReady(const std::string& unit) const = 0;
  virtual void ShowRewarded(const std::string& unit) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;
};

}  // namespace zr
