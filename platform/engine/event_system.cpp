/*
 * Delivers raw pointer, scroll and keyboard input as handler calls on objects in the tree. Raycast
 * goes through the objects from the top of the draw order down, and FindHandler climbs from the
 * object hit to the nearest one with the wanted handler. A press notes its targets as handles,
 * which later moves and the release look up again, since handlers may change the tree in between.
 * Moves and releases do nothing unless a press came first. Each delta is measured from the last
 * position, so that field changes only at set points in the sequence.
 */
#include "platform/engine/event_system.h"

#include <cmath>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

namespace {

// The nearest handler of type H at or above `from`, with the object holding it.
template <class H>
std::pair<GameObject*, H*> FindHandler(GameObject* from) {
  for (GameObject* object = from; object != nullptr; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      // The cast goes from the component to a handler interface. When several components on one
      // object implement it, the first in component order wins.
      if (auto* handler = dynamic_cast<H*>(component.get())) return {object, handler};
    }
  }
  return {nullptr, nullptr};
}

template <class H>
GameObject* HandlerOwner(GameObject* from) {
  return FindHandler<H>(from).first;
}

// The handler of type H on a noted object, if the object still lives.
template <class H>
H* HandlerOn(const Handle<GameObject>& target) {
  // The search climbs from the noted object, so when that object has no handler of type H, the
  // nearest one above it answers. A drag target without a BeginDragHandler thus passes the begin
  // to an ancestor.
  GameObject* object = target.Get();
  return object != nullptr ? FindHandler<H>(object).second : nullptr;
}

bool TakesHits(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* target = dynamic_cast<const HitTarget*>(component.get()); target != nullptr && target->TakesHits()) {
      return true;
    }
  }
  return false;
}

// Blocking groups and clipping rectangles of every ancestor.
bool HitAllowed(const GameObject& object, Vec2 world) {
  if (!HitGroup::BlocksRaycastsInHierarchy(object)) return false;
  for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
    // The walk starts at the parent, so a HitClip limits what lies below its object but not the
    // object itself.
    if (up->GetComponent<HitClip>() != nullptr && !up->rectTransform().WorldRect().Contains(world)) return false;
  }
  return true;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The target itself counts as inside; a null hit gives false.
bool Inside(const GameObject* hit, const GameObject& target) {
  for (const GameObject* up = hit; up != nullptr; up = up->Parent()) {
    if (up == &target) return true;
  }
  return false;
}

}  // namespace

// Casts a fresh ray on each call, so `hit` reflects the tree as it is now. Callers must update
// _lastPosition only after this, or the delta comes out as zero.
PointerEventData EventSystem::Data(Vec2 screen) const {
  PointerEventData data;
  data.position = screen;
  data.delta = screen - _lastPosition;
  data.pressPosition = _pressPosition;
  data.hit = Raycast(screen);
  data.pointerPress = _downTarget.Get();
  data.pointerDrag = _dragging ? _dragTarget.Get() : nullptr;
  return data;
}

// All targets are noted before OnDeselect or OnPointerDown can run, so changes those handlers make
// to the tree don't alter what this press is aimed at.
void EventSystem::PointerPressed(Vec2 screen) {
  _pressed = true;
  _dragging = false;
  _pressPosition = _lastPosition = screen;
  GameObject* hit = Raycast(screen);
  auto [downOwner, down] = FindHandler<PointerDownHandler>(hit);
  _downTarget = downOwner != nullptr ? downOwner->handle() : Handle<GameObject>();
  GameObject* clickOwner = HandlerOwner<PointerClickHandler>(hit);
  _clickTarget = clickOwner != nullptr ? clickOwner->handle() : Handle<GameObject>();
  GameObject* dragOwner = HandlerOwner<DragHandler>(hit);
  _dragTarget = dragOwner != nullptr ? dragOwner->handle() : Handle<GameObject>();
  // Pressing anywhere else takes the keyboard away from an input field.
  SetSelected(HandlerOwner<TextInputHandler>(hit));
  if (down != nullptr) down->OnPointerDown(Data(screen));
}

void EventSystem::PointerMoved(Vec2 screen) {
  if (!_pressed) return;
  // The threshold is inclusive: at 10 pixels, a press at (0, 0) moved to (6, 8) starts a drag.
  if (!_dragging && _dragTarget && Distance(screen, _pressPosition) >= _dragThreshold) {
    _dragging = true;
    // Small moves before the threshold have already advanced _lastPosition. Going back to the
    // press point makes the first delta whole: after a stop at (3, 4), a move to (6, 8) reports
    // (6, 8), not (3, 4).
    _lastPosition = _pressPosition;
    if (auto* begin = HandlerOn<BeginDragHandler>(_dragTarget)) begin->OnBeginDrag(Data(screen));
  }
  if (_dragging) {
    // Built after OnBeginDrag, so the hit takes in whatever that handler changed.
    PointerEventData data = Data(screen);
    if (auto* drag = HandlerOn<DragHandler>(_dragTarget)) drag->OnDrag(data);
  }
  _lastPosition = screen;
}

void EventSystem::PointerReleased(Vec2 screen) {
  if (!_pressed) return;
  // Runs the release point through the move logic first, so a release far from the press can
  // itself start a drag. It also leaves _lastPosition at this point, which makes the delta in the
  // release data zero.
  PointerMoved(screen);
  PointerEventData data = Data(screen);
  if (auto* up = HandlerOn<PointerUpHandler>(_downTarget)) up->OnPointerUp(data);
  if (!_dragging) {
    GameObject* clickOwner = HandlerOwner<PointerClickHandler>(data.hit);
    // The hit dates from before OnPointerUp, while the noted click target is looked up again here.
    // If its handle now gives null, there is no click.
    if (clickOwner != nullptr && clickOwner == _clickTarget.Get()) {
      FindHandler<PointerClickHandler>(clickOwner).second->OnPointerClick(data);
    }
  } else if (data.pointerDrag != nullptr) {
    if (auto* drop = FindHandler<DropHandler>(data.hit).second) drop->OnDrop(data);
    // The drop may have destroyed or re-parented the dragged object: look again.
    if (auto* end = HandlerOn<EndDragHandler>(_dragTarget)) end->OnEndDrag(Data(screen));
  }
  // Cleared only after the handlers have run, so IsDragging still answers true inside OnDrop and
  // OnEndDrag.
  _pressed = _dragging = false;
  _downTarget = _clickTarget = _dragTarget = Handle<GameObject>();
}

// Needs no press: the scroll goes to whatever lies under the pointer.
void EventSystem::PointerScrolled(Vec2 screen, Vec2 delta) {
  PointerEventData data = Data(screen);
  data.scrollDelta = delta;
  if (auto* scroll = FindHandler<ScrollHandler>(data.hit).second) scroll->OnScroll(data);
}

void EventSystem::TextEntered(std::string_view text) {
  if (auto* input = HandlerOn<TextInputHandler>(_selected)) input->OnTextInput(text);
}

void EventSystem::EditKeyPressed(EditKey key) {
  if (auto* input = HandlerOn<TextInputHandler>(_selected)) input->OnEditKey(key);
}

void EventSystem::SetSelected(GameObject* object) {
  // Also covers null when nothing is selected, so a press on empty space causes no redraw then.
  if (object == _selected.Get()) return;
  // Looked up before _selected changes, but called last, so an OnDeselect that reads Selected sees
  // the new selection.
  auto* previous = HandlerOn<TextInputHandler>(_selected);
  // A field draws its caret while selected.
  if (GameObject* was = _selected.Get()) was->MarkDrawnChanged();
  if (object != nullptr) object->MarkDrawnChanged();
  _selected = object != nullptr ? object->handle() : Handle<GameObject>();
  if (previous != nullptr) previous->OnDeselect();
}

bool EventSystem::IsUncovered(const GameObject& object) const {
  if (!object.IsActiveInHierarchy()) return false;
  // A hit on a descendant counts as well, such as a label inside a button, hence the climb from
  // the hit object.
  for (const GameObject* hit = Raycast(ScreenPosition(object)); hit != nullptr; hit = hit->Parent()) {
    if (hit == &object) return true;
  }
  return false;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
  std::vector<GameObject*> roots = _engine.DrawOrderRoots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // Each root has its own scale factor, so the point is converted for each one: at factor 2,
    // screen point (200, 100) becomes (100, 50) in canvas units.
    if (GameObject* hit = HitUnder(**it, screen / Canvas::ScaleFactorOf(**it), {0, 0}, {1, 1})) return hit;
  }
  return nullptr;
}

// Depth-first from the top of the draw order: last child first, then the
// object itself (children are drawn above their parent). The parent's world
// position and scale come down the walk instead of being recomputed up the
// chain for every object.
GameObject* EventSystem::HitUnder(GameObject& object, Vec2 world, Vec2 parentPosition, Vec2 parentScale) const {
  // Leaving here skips the whole subtree, so children need no check of their ancestors' active
  // flags.
  if (!object.IsActive() || object.IsPendingDestroy()) return nullptr;
  const RectTransform& rect = object.rectTransform();
  // With the parent at (100, 50) and scale 2, a child at local (10, 0) lies at (120, 50).
  Vec2 position = parentPosition + parentScale * rect.Position();
  Vec2 scale = parentScale * rect.Scale();
  std::vector<GameObject*> children = object.Children();
  // Children are tried even when the point is outside this object's rectangle, since they may
  // stick out of it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (GameObject* hit = HitUnder(**it, world, position, scale)) return hit;
  }
  // The rectangle test comes first, so the component scan and the climb through the ancestors run
  // only for objects under the point.
  bool hit = Rect{position, rect.Size() * scale}.Contains(world) && TakesHits(object) && HitAllowed(object, world);
  return hit ? &object : nullptr;
}

// Multiplies by the factor that Raycast divides by, so the result can be fed straight back as
// pointer input.
Vec2 EventSystem::ScreenPosition(const GameObject& object) {
  return object.rectTransform().WorldPosition() * Canvas::ScaleFactorOf(object);
}

bool EventSystem::Tap(const GameObject& target) {
  Vec2 at = ScreenPosition(target);
  // Worked out before the press, because the handlers may move, hide or cover the target.
  bool landed = Inside(Raycast(at), target);
  PointerPressed(at);
  PointerReleased(at);
  return landed;
}

// Both end points are fixed at the start, so objects that move during the frames in between don't
// shift the path.
bool EventSystem::Drag(const GameObject& from, const GameObject& to, int moves, int framesPerMove) {
  Vec2 start = ScreenPosition(from);
  Vec2 end = ScreenPosition(to);
  bool landed = Inside(Raycast(start), from);
  PointerPressed(start);
  moves = moves < 1 ? 1 : moves;
  for (int i = 1; i <= moves; ++i) {
    // From x = 0 to x = 100 in 5 moves, the pointer stops at 20, 40, 60, 80 and 100. The minimum
    // of one move keeps the division valid.
    PointerMoved(start + (end - start) * (static_cast<float>(i) / static_cast<float>(moves)));
    _engine.RunFrames(framesPerMove);
  }
  PointerReleased(end);
  return landed;
}

}  // namespace zr
