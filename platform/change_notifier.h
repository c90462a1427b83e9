#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zr {

// Keeps one observer subscribed for as long as it lives: a component holds
// it as a member, so the observer goes with the component. Move-only; it may
// safely outlive what it observes (it then does nothing).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : _cancel(std::exchange(other._cancel, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _cancel = std::exchange(other._cancel, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Unsubscribes now; harmless when already empty.
  void Reset() {
    if (auto cancel = std::exchange(_cancel, nullptr)) cancel();
  }
  bool Active() const { return static_cast<bool>(_cancel); }

 private:
  std::function<void()> _cancel;
};

// The observers of one kind of change. Notify calls them in subscription
// order on a snapshot of the list: an observer may subscribe or unsubscribe
// others (or itself) during the call; one unsubscribed during the call is
// not called afterwards, one subscribed during it hears only later changes.
// Main thread only.
template <class... Args>
class ChangeNotifier {
 public:
  using Observer = std::function<void(const Args&...)>;

  [[nodiscard]] Subscription Subscribe(Observer observer) {
    const std::uint64_t id = _observers->nextId++;
    _observers->byId.emplace(id, std::move(observer));
    return Subscription([weak = std::weak_ptr<Observers>(_observers), id] {
      if (auto observers = weak.lock()) observers->byId.erase(id);
    });
  }

  void Notify(const Args&... args) const {
    std::vector<std::uint64_t> ids;
    ids.reserve(_observers->byId.size());
    for (const auto& entry : _observers->byId) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      auto found = _observers->byId.find(id);
      if (found == _observers->byId.end()) continue;
      Observer observer = found->second;  // a copy: the call may unsubscribe it
      observer(args...);
    }
  }

  std::size_t ObserverCount() const { return _observers->byId.size(); }

 private:
  struct Observers {
    std::map<std::uint64_t, Observer> byId;  // ids grow: map order is subscription order
    std::uint64_t nextId = 1;
  };
  std::shared_ptr<Observers> _observers = std::make_shared<Observers>();
};

}  // namespace zr
