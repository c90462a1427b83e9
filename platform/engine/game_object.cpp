/*
 * Keeps the object tree, in which each parent owns its children and the engine owns the top-level
 * objects. Moving an object takes its owning pointer out of one list and puts it into another.
 * Destroy only marks an object; it stays in its list until the engine frees it, so child lookups
 * skip marked entries. Visible changes raise version counters from the object up to its root, plus
 * one count in the engine.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/engine.h"

namespace zr {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(&engine), _id(ObjectSlots::Acquire()), _name(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, so no child outlives the parent it points to; then the
  // components, newest first, as they were built on each other.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
  // Comes after the children and components are gone, so their destructors run while this object
  // still holds its id.
  ObjectSlots::Release(_id);
}

void GameObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  _activeSelf = active;
  MarkDrawnChanged();
}

void GameObject::MarkDrawnChanged() {
  ++_drawnVersion;
  // Starts at this object, so its own subtree version rises too, while _drawnVersion rises on this
  // object alone.
  for (GameObject* up = this; up != nullptr; up = up->_parent) ++up->_subtreeVersion;
  _engine->NoteDrawnChange();
}

void GameObject::MarkOrderChanged() {
  ++_orderVersion;
  MarkDrawnChanged();
}

bool GameObject::IsActiveInHierarchy() const {
  for (const GameObject* object = this; object != nullptr; object = object->_parent) {
    if (!object->_activeSelf) return false;
  }
  return true;
}

bool GameObject::IsPendingDestroy() const {
  // Destroy sets the flag only on the object it is given, so descendants learn of it through this
  // climb.
  for (const GameObject* object = this; object != nullptr; object = object->_parent) {
    if (object->_doomed) return true;
  }
  return false;
}

// Returns a copy, so callers may destroy or re-parent children while looping over it.
std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> children;
  children.reserve(_children.size());
  for (const auto& child : _children) {
    if (!child->_doomed) children.push_back(child.get());
  }
  return children;
}

std::size_t GameObject::ChildCount() const {
  return static_cast<std::size_t>(
      std::count_if(_children.begin(), _children.end(), [](const auto& child) { return !child->_doomed; }));
}

// The index counts unmarked children only: if the first of three is marked, Child(0) gives the
// second. An index past the end gives nullptr.
GameObject* GameObject::Child(std::size_t index) const {
  for (const auto& child : _children) {
    if (child->_doomed) continue;
    if (index == 0) return child.get();
    --index;
  }
  return nullptr;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
  return _parent != nullptr ? _parent->_children : _engine->_roots;
}

// Hands ownership to the caller and leaves _parent as it was. The caller must put the pointer back
// into a list, as dropping it would delete this object.
std::unique_ptr<GameObject> GameObject::DetachFromSiblings() {
  auto& siblings = SiblingList();
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
  assert(it != siblings.end() && "An object is missing from its parent's children.");
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  return self;
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
  for (const GameObject* object = &other; object != nullptr; object = object->_parent) {
    if (object == this) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  assert((parent == nullptr || !IsAncestorOf(*parent)) && "SetParent would make an object its own ancestor.");
  // Stops the cycle in builds where assert is compiled out. IsAncestorOf counts the object itself,
  // so making it its own parent is refused too.
  if (parent != nullptr && IsAncestorOf(*parent)) return;
  assert((parent == nullptr || &parent->engine() == _engine) && "SetParent across two engines.");
  // Read before the parent changes, since the world position depends on the ancestors.
  Vec2 world = _rect.WorldPosition();
  MarkDrawnChanged();  // leaves the old parent's subtree
  std::unique_ptr<GameObject> self = DetachFromSiblings();
  _parent = parent;
  SiblingList().push_back(std::move(self));
  MarkOrderChanged();
  if (keepWorldPosition) _rect.SetPosition(RectTransform::LocalPositionFor(world, parent));
}

void GameObject::SetAsLastSibling() {
  std::unique_ptr<GameObject> self = DetachFromSiblings();
  SiblingList().push_back(std::move(self));
  MarkOrderChanged();
}

void GameObject::SetSiblingIndex(std::size_t index) {
  std::unique_ptr<GameObject> self = DetachFromSiblings();
  auto& siblings = SiblingList();
  // The index applies after the object has been taken out: moving A to 1 in A, B, C gives B, A, C.
  // Larger values are clamped to the end.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  MarkOrderChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added._owner = this;
  _components.push_back(std::move(component));
  MarkDrawnChanged();
  _engine->Enqueue(added);
  // Awake runs last, once the owner is set and the component is stored, so it can reach its object
  // and add more components. Those queue for Start behind this one.
  added.Awake();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  std::string_view name = path.substr(0, path.find('/'));
  for (const auto& child : _children) {
    if (child->_doomed || child->_name != name) continue;
    if (name.size() == path.size()) return child.get();
    // A dead end doesn't stop the search: with two children named "a", the path "a/b" still finds
    // a "b" that only the second one has.
    if (GameObject* found = child->FindChild(path.substr(name.size() + 1))) return found;
  }
  return nullptr;
}

void Destroy(GameObject& object) {
  // A second call does nothing, so an object is queued for destruction only once.
  if (object._doomed) return;
  object._doomed = true;
  object.MarkDrawnChanged();
  object.engine().MarkForDestruction(object);
}

void DestroyChildren(GameObject& object) {
  for (GameObject* child : object.Children()) Destroy(*child);
}

}  // namespace zr
