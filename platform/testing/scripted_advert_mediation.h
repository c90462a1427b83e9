#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/adverts.h"

namespace zr {

enum class AdKind { Rewarded, Interstitial };

enum class AdEvent { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RewardReceived, RevenuePaid };

// An advert mediation service the test plays: it records every call, in
// order, and delivers only the events the test fires.
//
// Events reach the listeners at once, inside the call that fires them (on
// the test's thread, which is the main thread), as the real service's events
// reach the game once the main-thread queue is drained. Rewarded events go to
// every listener whatever the unit, as the real service does.
//
// A load only records itself; the test answers it with FinishLoad. Showing a
// ready advert records the show, makes the unit not ready and fires
// Displayed; showing one that is not ready does nothing at all.
class ScriptedAdvertMediation : public AdvertMediation {
 public:
  void AddListener(AdvertListener* listener) override;
  void RemoveListener(AdvertListener* listener) override;

  void SetSdkKey(const std::string& key) override;
  void Initialise() override;

  void LoadRewarded(const std::string& unit) override { Record("LoadRewarded " + unit); }
  bool IsRewardedReady(const std::string& unit) const override { return IsReady(AdKind::Rewarded, unit); }
  void ShowRewarded(const std::string& unit) override { ShowIfReady(AdKind::Rewarded, unit); }

  void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial " + unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return IsReady(AdKind::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit) override { ShowIfReady(AdKind::Interstitial, unit); }

  // Every call in order, as texts: "SetSdkKey <key>", "Initialise",
  // "LoadRewarded <unit>", "ShowRewarded <unit>", "LoadInterstitial <unit>",
  // "ShowInterstitial <unit>" (shows only when an advert was ready).
  const std::vector<std::string>& Calls() const { return _calls; }
  // How many times `call` (one of the texts above) was made.
  int CountOf(const std::string& call) const;
  void ClearCalls() { _calls.clear(); }
  std::size_t ListenerCount() const { return _listeners.size(); }

  // Answers a load: success makes the unit ready and fires Loaded; failure
  // fires LoadFailed.
  void FinishLoad(AdKind kind, const std::string& unit, bool success);
  // Makes a unit ready (or not) without any event.
  void SetReady(AdKind kind, const std::string& unit, bool ready);
  // Delivers one event about `unit` to every listener. RewardReceived and
  // RevenuePaid exist only for rewarded adverts; fired for interstitials they
  // reach nobody.
  void Fire(AdKind kind, AdEvent event, const std::string& unit);
  void FireInitialised();

 private:
  void Record(std::string call) { _calls.push_back(std::move(call)); }
  bool IsReady(AdKind kind, const std::string& unit) const { return _ready.contains({kind, unit}); }
  void ShowIfReady(AdKind kind, const std::string& unit);
  static void Deliver(AdvertListener& listener, AdKind kind, AdEvent event, const std::string& unit);

  std::vector<AdvertListener*> _listeners;
  std::set<std::pair<AdKind, std::string>> _ready;
  std::vector<std::string> _calls;
};

}  // namespace zr
