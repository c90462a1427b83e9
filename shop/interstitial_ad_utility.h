#pragma once

#include <string>
#include <utility>

#include "platform/adverts.h"
#include "platform/engine/component.h"
#include "platform/preferences.h"

namespace zr {

// The interstitial advert shown when the player leaves a round: at most once
// every 8 minutes unless forced, never for an ad-free account. Keeps one
// advert loading or loaded at all times, retrying failed loads with the same
// back-off as the rewarded services. Handles every interstitial event whatever
// its unit. `Instance` is set in Awake and cleared in OnDestroy (if it is
// still this one). The mediation service must outlive this component.
class InterstitialAdUtility : public Component, public AdvertListener {
 public:
  static inline InterstitialAdUtility* Instance = nullptr;
  static constexpr int kMinutesBetweenAdverts = 8;

  InterstitialAdUtility(AdvertMediation& adverts, Preferences& preferences, std::string configuredAdUnitId)
      : _adverts(adverts), _preferences(preferences), _configuredAdUnitId(std::move(configuredAdUnitId)) {}

  // The unit's identifier; empty until initialised.
  std::string adUnitId;
  // Consecutive load failures; 0 after a successful load.
  int retryAttempt = 0;

  void Awake() override;
  void OnDestroy() override;

  // Takes the configured unit, listens to the interstitial events and starts
  // the first load. A second call only loads again.
  void InitializeInterstitialAds();
  void LoadInterstitial();

  // Shows the ready interstitial when the account is not ad-free and either
  // `forceShow` or 8 minutes have passed since the last advert; the time is
  // recorded after a show. The very first call only records the time. Reads
  // AccountUtility::Instance and GenericUtility::Instance.
  void TryShow(bool forceShow);

  void OnInterstitialLoadedEvent(const std::string& unit);
  void OnInterstitialLoadFailedEvent(const std::string& unit);
  void OnInterstitialDisplayedEvent(const std::string& unit);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& unit);
  void OnInterstitialClickedEvent(const std::string& unit);
  void OnInterstitialHiddenEvent(const std::string& unit);

 private:
  static bool IsAdFree();

  void OnInterstitialLoaded(const std::string& unit) override { OnInterstitialLoadedEvent(unit); }
  void OnInterstitialLoadFailed(const std::string& unit) override { OnInterstitialLoadFailedEvent(unit); }
  void OnInterstitialDisplayed(const std::string& unit) override { OnInterstitialDisplayedEvent(unit); }
  void OnInterstitialDisplayFailed(const std::string& unit) override { OnInterstitialAdFailedToDisplayEvent(unit); }
  void OnInterstitialClicked(const std::string& unit) override { OnInterstitialClickedEvent(unit); }
  void OnInterstitialHidden(const std::string& unit) override { OnInterstitialHiddenEvent(unit); }

  AdvertMediation& _adverts;
  Preferences& _preferences;
  std::string _configuredAdUnitId;
  bool _listening = false;
};

}  // namespace zr
