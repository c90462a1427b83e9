#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zr {

// One press of a physical key the game understands. Escape is the key (or a
// phone's back button) that goes back or closes what is on top. Tab (with
// Shift: backwards) moves the keyboard focus among buttons, Space presses
// the focused one, and the arrows, Page Up / Page Down, Home and End scroll
// (see KeyboardFocus).
enum class KeyKind { Letter, Backspace, Enter, Escape, Tab, Space, Up, Down, PageUp, PageDown, Home, End };

struct KeyPress {
  KeyKind kind = KeyKind::Letter;
  char letter = 0;     // 'A' ... 'Z' for Letter, 0 otherwise
  bool shift = false;  // held with Shift (Tab only; dropped on other keys)

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

namespace detail {
struct KeyListeners {
  std::map<std::uint64_t, std::function<void(const KeyPress&)>> byId;  // ids grow: map order is subscription order
  std::uint64_t nextId = 1;
};
}  // namespace detail

// Keeps one listener subscribed for as long as it lives; a screen component
// holds it as a member, so the listener goes with the screen. Move-only. It
// may safely outlive its hub (it then does nothing).
class KeySubscription {
 public:
  KeySubscription() = default;
  KeySubscription(KeySubscription&& other) noexcept = default;
  KeySubscription& operator=(KeySubscription&& other) noexcept;
  KeySubscription(const KeySubscription&) = delete;
  KeySubscription& operator=(const KeySubscription&) = delete;
  ~KeySubscription() { Reset(); }

  // Unsubscribes now; harmless when already empty.
  void Reset();
  bool Active() const;

 private:
  friend class KeyInput;
  KeySubscription(std::weak_ptr<detail::KeyListeners> hub, std::uint64_t id) : _hub(std::move(hub)), _id(id) {}

  std::weak_ptr<detail::KeyListeners> _hub;
  std::uint64_t _id = 0;
};

// The physical keyboard's letters, Backspace, Enter and Escape, for screens
// that play with keys (the boards) or go back with one (the menus). The front-end publishes; screens
// subscribe through Engine::Keys(). While an input field is selected the
// front-end sends typing to that field instead (EventSystem::TextEntered).
//
// Publish offers the press to the first refusal (the keyboard focus) and,
// unless it took the press, calls the listeners in subscription order on a
// snapshot of the ids: a listener may subscribe or unsubscribe others (or itself) during the
// call; one unsubscribed during the call is not called afterwards, one
// subscribed during it hears only later presses. Letters are upper-cased;
// a Letter press holding anything but a-z / A-Z is dropped. Main thread only.
class KeyInput {
 public:
  using Listener = std::function<void(const KeyPress&)>;

  // Returns true when it took the press: the listeners do not hear it.
  using FirstRefusal = std::function<bool(const KeyPress&)>;

  [[nodiscard]] KeySubscription Subscribe(Listener listener);
  void SetFirstRefusal(FirstRefusal first) { _first = std::move(first); }
  void Publish(KeyPress press);
  std::size_t ListenerCount() const { return _listeners->byId.size(); }

 private:
  std::shared_ptr<detail::KeyListeners> _listeners = std::make_shared<detail::KeyListeners>();
  FirstRefusal _first;
};

}  // namespace zr
