/*
 * Plays the advert service from a set of ready units and a list of listeners. The test changes
 * readiness and fires events; a show by the game uses up a ready unit and fires Displayed before
 * it returns. Events pass through Fire, which picks the listeners still registered, and Deliver,
 * which turns kind and event into the matching callback.
 */
#include "platform/testing/scripted_advert_mediation.h"

#include <algorithm>

namespace zr {

void ScriptedAdvertMediation::AddListener(AdvertListener* listener) {
  // Adding a listener twice keeps one entry, so it gets each event once and a single removal is
  // enough.
  if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) _listeners.push_back(listener);
}

void ScriptedAdvertMediation::RemoveListener(AdvertListener* listener) {
  std::erase(_listeners, listener);
}

void ScriptedAdvertMediation::SetSdkKey(const std::string& key) { Record("SetSdkKey " + key); }

void ScriptedAdvertMediation::Initialise() { Record("Initialise"); }

int ScriptedAdvertMediation::CountOf(const std::string& call) const {
  return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

void ScriptedAdvertMediation::FinishLoad(AdKind kind, const std::string& unit, bool success) {
  // Readiness changes before the event, so a Loaded handler can show the advert at once. A failed
  // load also withdraws a unit that was ready.
  SetReady(kind, unit, success);
  Fire(kind, success ? AdEvent::Loaded : AdEvent::LoadFailed, unit);
}

void ScriptedAdvertMediation::SetReady(AdKind kind, const std::string& unit, bool ready) {
  if (ready) {
    _ready.insert({kind, unit});
  } else {
    _ready.erase({kind, unit});
  }
}

void ScriptedAdvertMediation::ShowIfReady(AdKind kind, const std::string& unit) {
  if (!IsReady(kind, unit)) return;
  Record((kind == AdKind::Rewarded ? "ShowRewarded " : "ShowInterstitial ") + unit);
  // The unit is used up before the event fires, so a Displayed handler that asks finds it not
  // ready, and a load answered from there isn't erased afterwards.
  _ready.erase({kind, unit});
  Fire(kind, AdEvent::Displayed, unit);
}

void ScriptedAdvertMediation::FireInitialised() {
  // The loop runs over a copy because a handler may change the list, which would invalidate the
  // iterators. Listeners added meanwhile wait for the next event.
  const auto listeners = _listeners;
  for (AdvertListener* listener : listeners) {
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) listener->OnInitialised();
  }
}

void ScriptedAdvertMediation::Fire(AdKind kind, AdEvent event, const std::string& unit) {
  // A handler may add or remove listeners; the ones removed meanwhile are skipped.
  const auto listeners = _listeners;
  for (AdvertListener* listener : listeners) {
    // Only the pointer is compared before the call, so a listener removed and destroyed by an
    // earlier handler is never dereferenced.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
      Deliver(*listener, kind, event, unit);
    }
  }
}

void ScriptedAdvertMediation::Deliver(AdvertListener& listener, AdKind kind, AdEvent event, const std::string& unit) {
  if (kind == AdKind::Rewarded) {
    switch (event) {
      case AdEvent::Loaded: return listener.OnRewardedLoaded(unit);
      case AdEvent::LoadFailed: return listener.OnRewardedLoadFailed(unit);
      case AdEvent::Displayed: return listener.OnRewardedDisplayed(unit);
      case AdEvent::DisplayFailed: return listener.OnRewardedDisplayFailed(unit);
      case AdEvent::Clicked: return listener.OnRewardedClicked(unit);
      case AdEvent::Hidden: return listener.OnRewardedHidden(unit);
      // The reward is the same for every unit: label "coins", amount 1.
      case AdEvent::RewardReceived: return listener.OnRewardReceived(unit, "coins", 1);
      case AdEvent::RevenuePaid: return listener.OnRewardedRevenuePaid(unit);
    }
    return;
  }
  switch (event) {
    case AdEvent::Loaded: return listener.OnInterstitialLoaded(unit);
    case AdEvent::LoadFailed: return listener.OnInterstitialLoadFailed(unit);
    case AdEvent::Displayed: return listener.OnInterstitialDisplayed(unit);
    case AdEvent::DisplayFailed: return listener.OnInterstitialDisplayFailed(unit);
    case AdEvent::Clicked: return listener.OnInterstitialClicked(unit);
    case AdEvent::Hidden: return listener.OnInterstitialHidden(unit);
    // Interstitials have no callback for these two, so the event ends here.
    case AdEvent::RewardReceived:
    case AdEvent::RevenuePaid: return;
  }
}

}  // namespace zr
