#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adverts.h"
#include "platform/engine/handle.h"

namespace zr {

class Engine;
class GameObject;

// The desktop's stand-in for an advert mediation service: it shows the
// game's own house advert and reports the same events a real service would.
// - Initialise reports OnInitialised on the next frame; loading before it
//   fails (as a real service refuses to load uninitialised).
// - A load succeeds after LoadSeconds of real time (OnXLoaded).
// - Showing a ready advert puts a full-screen advert above every screen (a
//   top canvas: panel, title, a countdown of CountdownSeconds and a close
//   button; it stays through scene loads), then reports displayed. A
//   rewarded advert reports the reward when the countdown ends; closing it
//   earlier earns nothing. Closing reports hidden. An advert is shown once:
//   load again for the next one.
// Events arrive on the main thread from the frame loop, never inside the
// call that caused them. The engine must outlive nothing here: destroying
// the stand-in removes its advert and stops its events.
class HouseAdverts final : public AdvertMediation {
 public:
  static constexpr double LoadSeconds = 0.6;
  static constexpr double CountdownSeconds = 5;
  static constexpr int SortingOrder = 32000;

  explicit HouseAdverts(Engine& engine, double loadSeconds = LoadSeconds);
  HouseAdverts(const HouseAdverts&) = delete;
  HouseAdverts& operator=(const HouseAdverts&) = delete;
  ~HouseAdverts() override;

  void AddListener(AdvertListener* listener) override;
  void RemoveListener(AdvertListener* listener) override;
  void SetSdkKey(const std::string& key) override { _sdkKey = key; }
  void Initialise() override;

  void LoadRewarded(const std::string& unit) override { Load(unit, true); }
  bool IsRewardedReady(const std::string& unit) const override { return IsReady(unit, true); }
  void ShowRewarded(const std::string& unit) override { Show(unit, true); }
  void LoadInterstitial(const std::string& unit) override { Load(unit, false); }
  bool IsInterstitialReady(const std::string& unit) const override { return IsReady(unit, false); }
  void ShowInterstitial(const std::string& unit) override { Show(unit, false); }

  // The advert on screen (its root object), or nullptr.
  GameObject* ShowingAdvert() const { return _advert.Get(); }

 private:
  class Driver;
  struct Pending {
    std::string unit;
    bool rewarded = false;
    double due = 0;  // engine real time
  };
  struct Showing {
    std::string unit;
    bool rewarded = false;
    double shownAt = 0;
    bool rewardGiven = false;
  };

  void Load(const std::string& unit, bool rewarded);
  bool IsReady(const std::string& unit, bool rewarded) const;
  void Show(const std::string& unit, bool rewarded);
  void BuildAdvert();
  void Close();
  void Tick();
  void Deliver(std::function<void(AdvertListener&)> event);
  Driver& EnsureDriver();

  Engine& _engine;
  double _loadSeconds;
  std::string _sdkKey;
  bool _initialised = false;
  std::vector<AdvertListener*> _listeners;
  std::vector<Pending> _loading;
  std::vector<Pending> _ready;
  std::unique_ptr<Showing> _showing;
  Handle<GameObject> _advert;
  Handle<GameObject> _countdown;
  Handle<GameObject> _driverObject;
  std::vector<std::function<void(AdvertListener&)>> _queued;
};

}  // namespace zr
