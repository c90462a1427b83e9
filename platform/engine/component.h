#pragma once

#include <functional>

#include "platform/engine/task.h"

namespace zr {

class Engine;
class GameObject;
class RectTransform;

// Base of every game class and widget that lives on an object
// (`class DropZone : public Component`). Components are made only through
// GameObject::AddComponent and live exactly as long as their object.
//
// Lifecycle, in order, for one component:
//   Awake()      at once, inside AddComponent, before AddComponent returns.
//                A service registers its `Instance` here. Other objects of the
//                same scene build may not exist yet.
//   Start()      once, at the start of the first frame (Engine::Step) that
//                begins after the component was added, provided its object is
//                then active in the hierarchy (otherwise at the first frame
//                that finds it active). A whole scene is built inside one call,
//                so every Start of a scene runs after every Awake of it.
//                Components added during a Start phase get their Start in the
//                same phase, after those already waiting.
//   Update()     every frame after Start, while the object is active in the
//                hierarchy; components run in the order they started. A
//                component added during a frame first updates in the next one.
//   LateUpdate() as Update, after every sequence and tween of the frame
//                (layouts place their children here).
//   OnDestroy()  at the deferred destruction at the end of the frame in which
//                Destroy(object) was called (or an ancestor was destroyed, or a
//                scene load removed it). Its sequences are already stopped;
//                its object, parent and siblings are still readable. No Update
//                runs between Destroy and OnDestroy.
// A component's Start and Update never run once its object is marked for
// destruction.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *_owner; }
  // The owner's rectangle.
  RectTransform& rectTransform() const;
  Engine& engine() const;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  // Starts a timed sequence owned by this component. It runs at once up to its
  // first wait, then resumes from the frame loop (see task.h for when each
  // wait resumes). It never resumes after StopSequence, StopAllSequences or
  // the destruction of this component's object. On an object already marked
  // for destruction nothing runs and the handle is empty.
  SequenceHandle StartSequence(Task task);
  // Stops one sequence of this component; a finished or unknown one is ignored.
  // A sequence may stop itself: it is then torn down at its next wait.
  void StopSequence(SequenceHandle sequence);
  void StopAllSequences();
  bool IsSequenceRunning(SequenceHandle sequence) const;

  // A delayed call: runs `action` after `seconds` of game time, as a sequence
  // of this component (stopped with it).
  SequenceHandle Invoke(std::function<void()> action, double seconds);

 protected:
  // Widgets call this when their drawn state changes (see
  // GameObject::DrawnVersion).
  void MarkDrawnChanged() const;
  // A component that changes on every frame by itself (an animation playing)
  // says so, and a sleeping front-end keeps running frames while it is on an
  // active object. Cleared automatically when its object is destroyed.
  void SetWantsFrames(bool wants);

 private:
  friend class GameObject;

  GameObject* _owner = nullptr;
};

}  // namespace zr
