#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace zr {

class GameObject;

// The identity of one live object: a slot index and the slot's generation.
// A slot's generation changes when its object is destroyed, so an id taken
// earlier stops matching and every handle built on it reads as empty.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object

  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// The process-wide table of object slots. Main thread only, like the rest of
// the engine. GameObject acquires a slot when it is built and releases it when
// it is destroyed; nothing else needs to call these.
class ObjectSlots {
 public:
  static ObjectId Acquire();
  static void Release(ObjectId id);
  static bool IsLive(ObjectId id);

 private:
  static std::vector<std::uint32_t>& Generations();
  static std::vector<std::uint32_t>& FreeList();
};

// A weak reference to a GameObject or to a component: it never keeps its
// target alive and never dangles. Get() returns nullptr once the object (for a
// component: the object that owns it) has been destroyed, that is after the
// deferred destruction at the end of the frame in which Destroy was called.
// Until then the target is still there and Get() returns it.
//
// Handles are cheap to copy (an id and a pointer) and may be kept across
// frames, in completions and in tweens; check Get() before every use.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(ObjectId id, T* target) : _id(id), _target(target) {}

  // A handle of a derived component converts to a handle of its base.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : _id(other.Id()), _target(other.Unchecked()) {}

  T* Get() const { return ObjectSlots::IsLive(_id) ? _target : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  // Dereferencing an empty handle is a programmer error; check first.
  T* operator->() const {
    T* target = Get();
    assert(target != nullptr && "Handle dereferenced after its object was destroyed; check Get() first.");
    return target;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return _id; }
  // The stored pointer without the liveness check; only for conversions.
  T* Unchecked() const { return _target; }

  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a._id == b._id && a._target == b._target;
  }

 private:
  ObjectId _id;
  T* _target = nullptr;
};

}  // namespace zr
