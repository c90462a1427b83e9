#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zr {

// The listeners of one widget event (a button's click, a slider's change).
// Invoke calls them in the order added, on a copy of the list, so a listener
// may add listeners or clear the list without disturbing this call.
template <class... Args>
class Listeners {
 public:
  void AddListener(std::function<void(Args...)> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t Count() const { return _listeners.size(); }

  void Invoke(const Args&... args) const {
    auto listeners = _listeners;
    for (auto& listener : listeners) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> _listeners;
};

}  // namespace zr
