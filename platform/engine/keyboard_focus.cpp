/*
 * Routes key presses to the buttons and scroll views now on show. TakeKey, hooked in by the
 * constructor, hands each key to a helper whose answer says whether the key stops here. Tab and
 * Escape collect their candidates afresh from the object tree, so no list of buttons can go stale
 * between keys. What lasts is two handles, the focused button and the ring; since the focus can
 * outlive the button's visibility, it is tested again before a press.
 */
#include "platform/engine/keyboard_focus.h"

#include <algorithm>

#include "platform/engine/back_button.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/focus_ring.h"
#include "platform/engine/scroll_view.h"

namespace zr {

namespace {

// The search starts at the parent, so a scroll view on the object itself does not count, and with
// nested views the innermost wins.
ScrollView* ScrollViewAbove(const GameObject& object) {
  for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
    if (auto* view = up->GetComponent<ScrollView>()) return view;
  }
  return nullptr;
}

// Compares the distance between centres with half the size difference on each axis. A row 20 high
// in a view 100 high has 40.5 to spare: 40 off centre passes, 41 fails. A rectangle over 1 unit
// larger than the view leaves negative room and never passes.
bool Within(const Rect& inner, const Rect& outer) {
  // A hair of slack for the rounding of a list's layout.
  constexpr float kSlack = 0.5f;
  const Vec2 from = inner.center - outer.center;
  const Vec2 room = (outer.size - inner.size) / 2 + Vec2{kSlack, kSlack};
  return from.x <= room.x && -from.x <= room.x && from.y <= room.y && -from.y <= room.y;
}

// Every component of type T on a shown object, in draw order.
template <class T>
void Collect(const GameObject& object, std::vector<T*>& found) {
  // Stopping here skips the whole subtree, so nothing under an inactive parent is found. Parents
  // go in before their children, which lets callers walk the result backwards to meet the top-most
  // first.
  if (!object.IsActive() || object.IsPendingDestroy()) return;
  if (auto* component = object.GetComponent<T>()) found.push_back(component);
  object.ForEachChild([&found](const GameObject& child) { Collect(child, found); });
}

template <class T>
std::vector<T*> InDrawOrder(const Engine& engine) {
  std::vector<T*> found;
  for (const GameObject* root : engine.DrawOrderRoots()) Collect(*root, found);
  return found;
}

}  // namespace

KeyboardFocus::KeyboardFocus(Engine& engine) : _engine(engine) {
  // The callback captures this, so the object must stay alive and in place for as long as the keys
  // can call it.
  _engine.Keys().SetFirstRefusal([this](const KeyPress& press) { return TakeKey(press); });
}

void KeyboardFocus::SetFocused(Button* button) {
  _focused = button != nullptr ? MakeHandle(*button) : Handle<Button>();
  if (button == nullptr) return;
  EnsureRing();
  if (ScrollView* view = ScrollViewAbove(button->gameObject())) view->Reveal(button->gameObject());
}

// Reachable accepts a row scrolled out of a showing list, so the row's own rectangle is tested
// here as well. A nullptr result leaves the stored focus alone.
Button* KeyboardFocus::ReachableFocus() const {
  Button* button = Focused();
  if (button == nullptr || !button->gameObject().IsActiveInHierarchy() || !Reachable(*button)) return nullptr;
  // In a list: only while it shows whole (scrolled away, it is not there to press).
  const ScrollView* view = ScrollViewAbove(button->gameObject());
  return view == nullptr || Within(button->gameObject().rectTransform().WorldRect(), view->rectTransform().WorldRect())
             ? button
             : nullptr;
}

bool KeyboardFocus::TakeKey(const KeyPress& press) {
  switch (press.kind) {
    case KeyKind::Tab:
      Move(press.shift ? -1 : 1);
      // Tab counts as taken even when Move finds no button to focus.
      return true;
    case KeyKind::Enter:
    case KeyKind::Space:
      return PressFocused();
    case KeyKind::Letter:
    case KeyKind::Backspace:
      SetFocused(nullptr);
      return false;
    case KeyKind::Escape:
      return PressBack();
    case KeyKind::Up:
    case KeyKind::Down:
    case KeyKind::PageUp:
    case KeyKind::PageDown:
    case KeyKind::Home:
    case KeyKind::End:
      return Scroll(press.kind);
  }
  return false;
}

std::vector<Button*> KeyboardFocus::Focusable() const {
  std::vector<Button*> buttons = InDrawOrder<Button>(_engine);
  // A long list asks once whether it shows, not once a row.
  ListsShown lists;
  std::erase_if(buttons, [&](const Button* button) { return !Reachable(*button, &lists); });
  return buttons;
}

bool KeyboardFocus::Reachable(const Button& button, ListsShown* lists) const {
  if (!button.IsInteractableInHierarchy()) return false;
  // A button scrolled out of its list counts when the list itself shows:
  // focusing it scrolls it into sight.
  const ScrollView* view = ScrollViewAbove(button.gameObject());
  if (view == nullptr) return _engine.Events().IsUncovered(button.gameObject());
  if (lists == nullptr) return _engine.Events().IsUncovered(view->gameObject());
  // The false is only a placeholder: added tells a first sight of the list, and the real answer
  // replaces it at once. Two hundred rows of one list cost one IsUncovered query.
  auto [known, added] = lists->try_emplace(view, false);
  if (added) known->second = _engine.Events().IsUncovered(view->gameObject());
  return known->second;
}

void KeyboardFocus::Move(int step) {
  const std::vector<Button*> buttons = Focusable();
  if (buttons.empty()) return SetFocused(nullptr);
  const auto at = std::find(buttons.begin(), buttons.end(), Focused());
  const auto count = static_cast<std::ptrdiff_t>(buttons.size());
  // With no focus in the list, Tab starts at the first button and Shift+Tab at the last.
  std::ptrdiff_t next = step > 0 ? 0 : count - 1;
  // Adding count keeps the sum from going negative: of 5 buttons, back from 0 gives (0 - 1 + 5) %
  // 5 = 4, and forward from 4 gives 10 % 5 = 0. The arithmetic is signed for the same reason.
  if (at != buttons.end()) next = ((at - buttons.begin()) + step + count) % count;
  SetFocused(buttons[static_cast<std::size_t>(next)]);
}

bool KeyboardFocus::PressFocused() {
  Button* button = ReachableFocus();
  if (button == nullptr) {
    // Dropping the focus keeps a hidden or covered button from regaining it unasked when it shows
    // again.
    SetFocused(nullptr);
    return false;
  }
  button->OnPointerClick(PointerEventData{});
  return true;
}

bool KeyboardFocus::PressBack() {
  std::vector<BackButton*> marks = InDrawOrder<BackButton>(_engine);
  // Backwards through draw order, so the top-most mark is tried first; one without a reachable
  // button gives way to the next below.
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    Button* button = (*it)->gameObject().GetComponent<Button>();
    if (button == nullptr || !Reachable(*button)) continue;
    button->OnPointerClick(PointerEventData{});
    return true;
  }
  return false;
}

// Once a view is found the key counts as taken, whether or not the view had room to move.
bool KeyboardFocus::Scroll(KeyKind kind) {
  ScrollView* view = ScrollTarget();
  if (view == nullptr) return false;
  switch (kind) {
    case KeyKind::Up: view->ScrollBySteps(-1); break;
    case KeyKind::Down: view->ScrollBySteps(1); break;
    case KeyKind::PageUp: view->ScrollByPages(-1); break;
    case KeyKind::PageDown: view->ScrollByPages(1); break;
    case KeyKind::Home: view->ScrollToEnd(false); break;
    case KeyKind::End: view->ScrollToEnd(true); break;
    default: return false;
  }
  return true;
}

ScrollView* KeyboardFocus::ScrollTarget() const {
  // Asks Focused, not ReachableFocus, so the keys keep scrolling the same list after the focused
  // row has left its view.
  if (const Button* button = Focused(); button != nullptr && button->gameObject().IsActiveInHierarchy()) {
    if (ScrollView* view = ScrollViewAbove(button->gameObject())) return view;
  }
  std::vector<ScrollView*> views = InDrawOrder<ScrollView>(_engine);
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (_engine.Events().IsUncovered((*it)->gameObject())) return *it;
  }
  return nullptr;
}

void KeyboardFocus::EnsureRing() {
  if (_ring) return;
  GameObject& ring = _engine.CreateObject("FocusRing");
  ring.AddComponent<Canvas>().SetSortingOrder(FocusRing::SortingOrder);
  ring.AddComponent<FocusRing>();
  // The ring is made once and must outlast scene loads, which destroy other top-level objects.
  _engine.DontDestroyOnLoad(ring);
  _ring = ring.handle();
}

}  // namespace zr
