/*
 * Plays the part of an advert service with timers and a queue of events. Requests change the lists
 * of loading and ready adverts or the one being shown, and what they have to report is queued by
 * Deliver. A Driver component on an object that survives scene loads calls Tick, which finishes
 * due loads, runs the countdown and then hands the queue to the listeners. An advert thus moves
 * from loading to ready to showing, and leaves the ready list the moment it is shown.
 */
#include "platform/sdl/house_adverts.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/log.h"

namespace zr {

// Lives on a kept object of its own, so loads finish and the countdown runs
// whatever scene is up.
class HouseAdverts::Driver : public Component {
 public:
  explicit Driver(HouseAdverts& adverts) : _adverts(&adverts) {}
  void Update() override {
    if (_adverts != nullptr) _adverts->Tick();
  }
  // Cuts the link back to the service, so an Update that still arrives after the service is gone
  // does nothing.
  void Release() { _adverts = nullptr; }

 private:
  HouseAdverts* _adverts;
};

namespace {

GameObject& Box(Engine& engine, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.rectTransform().SetPosition(position);
  object.rectTransform().SetSize(size);
  return object;
}

// The box is 1.6 times as high as the font size, so a size of 60 gives a height of 96.
GameObject& Label(Engine& engine, GameObject& parent, const char* name, Vec2 position, std::string text, float size,
                  Color color) {
  GameObject& object = Box(engine, parent, name, position, {900, size * 1.6f});
  object.AddComponent<TextLabel>(std::move(text), size, color);
  return object;
}

}  // namespace

HouseAdverts::HouseAdverts(Engine& engine, double loadSeconds) : _engine(engine), _loadSeconds(loadSeconds) {}

// The driver is released before its object is destroyed, because its pointer to this service is
// about to dangle. Both objects are kept through scene loads, so they have to be removed here by
// hand.
HouseAdverts::~HouseAdverts() {
  if (GameObject* object = _driverObject.Get()) {
    object->GetComponent<Driver>()->Release();
    Destroy(*object);
  }
  if (GameObject* advert = _advert.Get()) Destroy(*advert);
}

// A listener is held once however often it is added, so it gets each event once.
void HouseAdverts::AddListener(AdvertListener* listener) {
  if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) _listeners.push_back(listener);
}

void HouseAdverts::RemoveListener(AdvertListener* listener) { std::erase(_listeners, listener); }

// The handle yields nothing when no driver object exists, and a new one is made then. Whatever
// leaves work for Tick must come through here first, or nothing would call Tick.
HouseAdverts::Driver& HouseAdverts::EnsureDriver() {
  if (GameObject* object = _driverObject.Get()) return *object->GetComponent<Driver>();
  GameObject& object = _engine.CreateObject("HouseAdvertsService");
  _engine.DontDestroyOnLoad(object);
  _driverObject = object.handle();
  return object.AddComponent<Driver>(*this);
}

// The event runs later, from Tick, so it must capture what it needs by value: references to the
// caller's arguments could be gone by then.
void HouseAdverts::Deliver(std::function<void(AdvertListener&)> event) {
  EnsureDriver();
  _queued.push_back(std::move(event));
}

void HouseAdverts::Initialise() {
  Log("Adverts: the desktop shows house adverts in place of a mediation service.");
  _initialised = true;
  Deliver([](AdvertListener& listener) { listener.OnInitialised(); });
}

// Before Initialise the request is not kept: it is answered with a failure event, and the caller
// has to load again afterwards.
void HouseAdverts::Load(const std::string& unit, bool rewarded) {
  if (!_initialised) {
    Deliver([unit, rewarded](AdvertListener& listener) {
      rewarded ? listener.OnRewardedLoadFailed(unit) : listener.OnInterstitialLoadFailed(unit);
    });
    return;
  }
  EnsureDriver();
  _loading.push_back({unit, rewarded, _engine.RealTime() + _loadSeconds});
}

bool HouseAdverts::IsReady(const std::string& unit, bool rewarded) const {
  return std::any_of(_ready.begin(), _ready.end(),
                     [&](const Pending& ready) { return ready.unit == unit && ready.rewarded == rewarded; });
}

// A request for an advert that is not ready, or made while another is up, is dropped without an
// event.
void HouseAdverts::Show(const std::string& unit, bool rewarded) {
  if (!IsReady(unit, rewarded) || _showing != nullptr) return;
  std::erase_if(_ready, [&](const Pending& ready) { return ready.unit == unit && ready.rewarded == rewarded; });
  _showing = std::make_unique<Showing>(Showing{unit, rewarded, _engine.RealTime(), false});
  BuildAdvert();
  Deliver([unit, rewarded](AdvertListener& listener) {
    rewarded ? listener.OnRewardedDisplayed(unit) : listener.OnInterstitialDisplayed(unit);
  });
}

void HouseAdverts::BuildAdvert() {
  GameObject& root = _engine.CreateObject("HouseAdvert");
  root.AddComponent<Canvas>().SetSortingOrder(SortingOrder);
  _engine.DontDestroyOnLoad(root);
  _advert = root.handle();
  // The backdrop covers the whole window and takes every press, so nothing
  // of the game beneath reacts.
  GameObject& backdrop = Box(_engine, root, "backdrop", {0, 0}, {0, 0});
  backdrop.rectTransform().SetAnchors({0, 0}, {1, 1});
  backdrop.AddComponent<Image>("", Color{12, 14, 24, 235});
  GameObject& panel = Box(_engine, root, "advertPanel", {0, -40}, {940, 1200});
  panel.AddComponent<Image>("panel", Color{250, 246, 236, 255});
  Label(_engine, panel, "title", {0, -460}, "ZIRURIZE \xE2\x80\x94 house advert", 64, {40, 40, 40, 255});
  Label(_engine, panel, "message", {0, -120}, "Three words a day.\nEndless challenges.\nThanks for playing!", 56,
        {70, 70, 70, 255});
  // The first number is written here so that the label is right before the first Tick. The handle
  // lets Tick find the label without holding a pointer to an object that may be gone.
  _countdown = Label(_engine, panel, "countdown", {0, 200}, std::to_string(static_cast<int>(CountdownSeconds)), 120,
                     {36, 150, 65, 255})
                   .handle();
  GameObject& close = Box(_engine, panel, "closeButton", {0, 460}, {420, 140});
  close.AddComponent<Image>("button", Color{60, 60, 70, 255});
  Label(_engine, close, "label", {0, 0}, "CLOSE", 60, {255, 255, 255, 255});
  close.AddComponent<Button>().onClick.AddListener([this] { Close(); });
}

// The unit and kind are copied out first, because the reset frees them and the event still needs
// them. A second press finds nothing showing and returns, so hidden is reported once.
void HouseAdverts::Close() {
  if (_showing == nullptr) return;
  std::string unit = _showing->unit;
  bool rewarded = _showing->rewarded;
  _showing.reset();
  if (GameObject* advert = _advert.Get()) Destroy(*advert);
  _advert.Reset();
  Deliver([unit, rewarded](AdvertListener& listener) {
    rewarded ? listener.OnRewardedHidden(unit) : listener.OnInterstitialHidden(unit);
  });
}

// Due loads and the reward are queued before the queue is emptied at the end, so they reach the
// listeners in this same call.
void HouseAdverts::Tick() {
  double now = _engine.RealTime();
  for (auto it = _loading.begin(); it != _loading.end();) {
    if (now < it->due) {
      ++it;
      continue;
    }
    // Copied before the erase, which destroys the entry.
    Pending loaded = *it;
    it = _loading.erase(it);
    // Loading a unit that is already ready adds no second entry but still reports success. The
    // entry is in place before the event runs, so a listener may show the advert straight from it.
    if (!IsReady(loaded.unit, loaded.rewarded)) _ready.push_back(loaded);
    Deliver([loaded](AdvertListener& listener) {
      loaded.rewarded ? listener.OnRewardedLoaded(loaded.unit) : listener.OnInterstitialLoaded(loaded.unit);
    });
  }
  if (_showing != nullptr) {
    // Rounding up keeps a number on screen until the time is over: shown at 10.0 with the clock at
    // 12.3, 2.7 seconds are left and the label reads 3. At zero the advert stays up until it is
    // closed.
    double left = CountdownSeconds - (now - _showing->shownAt);
    if (auto* label = _countdown.Get() ? _countdown->GetComponent<TextLabel>() : nullptr) {
      label->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : _showing->rewarded ? "REWARD EARNED!" : "");
    }
    // The flag is set at once, since this condition stays true on later ticks until the advert is
    // closed.
    if (left <= 0 && _showing->rewarded && !_showing->rewardGiven) {
      _showing->rewardGiven = true;
      std::string unit = _showing->unit;
      Deliver([unit](AdvertListener& listener) { listener.OnRewardReceived(unit, "coins", 1); });
    }
  }
  // Listeners may add or remove listeners, or load and show again.
  auto events = std::move(_queued);
  // Events that listeners cause from here on gather in the emptied queue and wait for the next
  // Tick, so a listener that loads again from its own event cannot keep this loop running.
  _queued.clear();
  for (auto& event : events) {
    // The loop walks a copy because a listener may change the list while it is called. The check
    // against the live list skips one that was removed earlier in the same event and may already
    // be destroyed.
    auto listeners = _listeners;
    for (AdvertListener* listener : listeners) {
      if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) event(*listener);
    }
  }
}

}  // namespace zr
