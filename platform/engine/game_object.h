#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/rect_transform.h"

namespace zr {

class Engine;

// One node of a scene tree: a name, an active flag, a parent, ordered
// children, a rectangle and components. Made by Engine::CreateObject (or a
// template); owned by its parent, a root by the engine.
//
// Lifecycle of the components on it is written in component.h. Structure
// rules a caller may rely on:
// - Children() is a snapshot in sibling order; it is safe to destroy or
//   re-parent while looping over it. Sibling order is draw order: a later
//   sibling is drawn above an earlier one, children above their parent.
// - Destroy(object) only marks the object; it and its subtree stay readable
//   until the end of the frame, when OnDestroy runs and it is freed. A marked
//   object no longer appears in Children(), FindChild or GetComponent(s)InChildren,
//   takes no pointer hits and gets no Start or Update.
// - Everything here is main-thread only.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // The object's own flag; it counts only when every ancestor is active too.
  void SetActive(bool active);
  bool IsActive() const { return _activeSelf; }
  bool IsActiveInHierarchy() const;
  // True from Destroy (of this object or an ancestor) until it is freed.
  bool IsPendingDestroy() const;

  GameObject* Parent() const { return _parent; }
  std::vector<GameObject*> Children() const;
  // Calls visit(const GameObject&) for each child Children() would list, in
  // the same order, without copying the list: the visit must not add, remove
  // or reorder this object's children (drawing walks use it).
  template <class F>
  void ForEachChild(F&& visit) const {
    for (const auto& child : _children) {
      if (!child->_doomed) visit(static_cast<const GameObject&>(*child));
    }
  }
  std::size_t ChildCount() const;
  // The index-th child as Children() lists it; nullptr past the end.
  GameObject* Child(std::size_t index) const;

  // Moves this object under `parent` (nullptr: to the top level), as its last
  // child. With keepWorldPosition its centre stays where it is on the canvas;
  // its local scale is left unchanged either way. Making an object its own
  // ancestor is a programmer error and is refused.
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  // Moves this object to the end of its siblings: drawn above them.
  void SetAsLastSibling();
  void SetSiblingIndex(std::size_t index);

  RectTransform& rectTransform() { return _rect; }
  const RectTransform& rectTransform() const { return _rect; }

  // Adds a component built from `args`; its Awake runs before this returns.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type.");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first component of type T (or derived from it) on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }

  // This object first, then its subtree depth-first in sibling order. Objects
  // inactive in the hierarchy are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
  }

  // A direct child by name, or a descendant by a path of names ("row/socket").
  GameObject* FindChild(std::string_view path) const;

  Handle<GameObject> handle() { return Handle<GameObject>(_id, this); }
  ObjectId Id() const { return _id; }
  Engine& engine() const { return *_engine; }

  // Every component, in the order added (used by the event system and backends).
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // For a front-end that redraws only what changed. The drawn version grows
  // whenever something this object draws may look different: its rectangle,
  // a widget's drawn state, a component added, the object shown or hidden.
  // The order version grows when its place in the draw order changes
  // (re-parented, moved among its siblings), which changes what lies above
  // what for it and everything below it. Setters that store the value already
  // held change neither. The subtree version grows with every change of
  // this object or anything below it (children made, destroyed or moved
  // included), so an unchanged subtree can be passed over whole. Every change
  // also counts in Engine::DrawnChanges.
  std::uint32_t DrawnVersion() const { return _drawnVersion; }
  std::uint32_t OrderVersion() const { return _orderVersion; }
  std::uint32_t SubtreeVersion() const { return _subtreeVersion; }
  // Components and the rectangle call these from their setters (a canvas's
  // sorting order moves its whole tree in the draw order).
  void MarkDrawnChanged();
  void MarkOrderChanged();

 private:
  friend class Engine;
  friend void Destroy(GameObject& object);

  GameObject(Engine& engine, std::string name);
  void Attach(std::unique_ptr<Component> component);
  std::vector<std::unique_ptr<GameObject>>& SiblingList();
  std::unique_ptr<GameObject> DetachFromSiblings();
  bool IsAncestorOf(const GameObject& other) const;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
    if (_doomed || (!includeInactive && !_activeSelf)) return;
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get())) {
        found.push_back(match);
        if (firstOnly) return;
      }
    }
    for (const auto& child : _children) {
      child->CollectInChildren(found, includeInactive, firstOnly);
      if (firstOnly && !found.empty()) return;
    }
  }

  Engine* _engine;
  ObjectId _id;
  std::string _name;
  bool _activeSelf = true;
  bool _doomed = false;
  bool _keepOnLoad = false;
  bool _finalized = false;  // OnDestroy has run; about to be freed
  std::uint32_t _drawnVersion = 0;
  std::uint32_t _orderVersion = 0;
  std::uint32_t _subtreeVersion = 0;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  RectTransform _rect{*this};
};

// Marks `object` and its subtree for destruction at the end of this frame
// (see GameObject). Destroying an object twice is harmless.
void Destroy(GameObject& object);
// Marks every child of `object`; the object itself stays. New children may be
// built right after, in the same frame.
void DestroyChildren(GameObject& object);

// A handle to an object or to a component (through its object's identity).
inline Handle<GameObject> MakeHandle(GameObject& object) { return object.handle(); }
template <class T>
  requires std::is_base_of_v<Component, T>
Handle<T> MakeHandle(T& component) {
  return Handle<T>(component.gameObject().Id(), &component);
}

}  // namespace zr
