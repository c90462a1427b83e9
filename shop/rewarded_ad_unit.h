#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/adverts.h"
#include "platform/engine/component.h"

namespace zr {

// What the two rewarded advert services share: one ad unit kept loading or
// loaded at all times, failed loads retried with a capped back-off, and the
// most recent success action run when the unit's reward arrives.
//
// Rewarded events reach every listener whatever the unit, so every handler
// here ignores events of other units. The mediation service must outlive this
// component; the listener is removed in OnDestroy.
class RewardedAdUnit : public Component, public AdvertListener {
 public:
  RewardedAdUnit(AdvertMediation& adverts, std::string configuredAdUnitId)
      : _adverts(adverts), _configuredAdUnitId(std::move(configuredAdUnitId)) {}

  // Consecutive load failures; 0 after a successful load.
  int retryAttempt = 0;

  // Takes the configured unit, listens to the rewarded events and starts the
  // first load. A second call only loads again.
  void InitializeRewardedAds();
  void LoadRewardedAd();

  // The unit's identifier; empty until initialised.
  const std::string& AdUnitId() const { return _adUnitId; }

  void OnRewardedAdLoadedEvent(const std::string& unit);
  void OnRewardedAdLoadFailedEvent(const std::string& unit);
  void OnRewardedAdDisplayedEvent(const std::string& unit);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unit);
  void OnRewardedAdClickedEvent(const std::string& unit);
  void OnRewardedAdHiddenEvent(const std::string& unit);
  void OnRewardedAdReceivedRewardEvent(const std::string& unit);
  void OnRewardedAdRevenuePaidEvent(const std::string& unit);

  void OnDestroy() override;

 protected:
  bool IsAdReady() const;
  // The action the next reward of this unit runs, replacing any earlier one.
  void Remember(std::function<void()> onSuccess) { _onSuccessAction = std::move(onSuccess); }
  void Show();

 private:
  bool IsOwnUnit(const std::string& unit) const { return !_adUnitId.empty() && unit == _adUnitId; }

  void OnRewardedLoaded(const std::string& unit) override { OnRewardedAdLoadedEvent(unit); }
  void OnRewardedLoadFailed(const std::string& unit) override { OnRewardedAdLoadFailedEvent(unit); }
  void OnRewardedDisplayed(const std::string& unit) override { OnRewardedAdDisplayedEvent(unit); }
  void OnRewardedDisplayFailed(const std::string& unit) override { OnRewardedAdFailedToDisplayEvent(unit); }
  void OnRewardedClicked(const std::string& unit) override { OnRewardedAdClickedEvent(unit); }
  void OnRewardedHidden(const std::string& unit) override { OnRewardedAdHiddenEvent(unit); }
  void OnRewardReceived(const std::string& unit, const std::string&, int) override {
    OnRewardedAdReceivedRewardEvent(unit);
  }
  void OnRewardedRevenuePaid(const std::string& unit) override { OnRewardedAdRevenuePaidEvent(unit); }

  AdvertMediation& _adverts;
  std::string _configuredAdUnitId;
  std::string _adUnitId;
  bool _listening = false;
  std::function<void()> _onSuccessAction;
};

}  // namespace zr
