/*
 * Hands key presses to listeners kept by id in a shared table. The hub owns that table and a
 * subscription holds only a weak pointer and its id, so unsubscribing still works after the hub is
 * gone. Publish normalises a press before anyone sees it.
 */
#include "platform/engine/key_input.h"

#include <utility>
#include <vector>

namespace zr {

KeySubscription& KeySubscription::operator=(KeySubscription&& other) noexcept {
  if (this != &other) {
    // Ends the subscription held so far; without this its listener would stay in the table with
    // nothing left to remove it.
    Reset();
    _hub = std::move(other._hub);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void KeySubscription::Reset() {
  if (auto hub = _hub.lock()) hub->byId.erase(_id);
  _hub.reset();
  _id = 0;
}

bool KeySubscription::Active() const {
  auto hub = _hub.lock();
  return hub != nullptr && hub->byId.contains(_id);
}

KeySubscription KeyInput::Subscribe(Listener listener) {
  std::uint64_t id = _listeners->nextId++;
  _listeners->byId.emplace(id, std::move(listener));
  return KeySubscription(_listeners, id);
}

void KeyInput::Publish(KeyPress press) {
  if (press.kind == KeyKind::Letter) {
    char letter = press.letter;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return;
    press.letter = letter;
  } else {
    press.letter = 0;
  }
  if (press.kind != KeyKind::Tab) press.shift = false;
  if (_first && _first(press)) return;
  // Ids are copied because a listener may erase entries, which would invalidate an iterator into
  // the map.
  std::vector<std::uint64_t> ids;
  ids.reserve(_listeners->byId.size());
  for (const auto& entry : _listeners->byId) ids.push_back(entry.first);
  for (std::uint64_t id : ids) {
    auto found = _listeners->byId.find(id);
    if (found == _listeners->byId.end()) continue;
    // A copy: the listener may unsubscribe itself while it runs.
    Listener listener = found->second;
    listener(press);
  }
}

}  // namespace zr
