#pragma once

#include <cstddef>
#include <new>

namespace zr {

// The allocator of a value map's nodes. Reading a page of small documents
// builds thousands of same-sized nodes and drops them a moment later; a short
// per-thread list of freed nodes serves the next ones far faster than the
// general allocator, whose own per-thread cache holds only a few. Stateless,
// so all of them compare equal, and a node may be freed on another thread
// than the one that made it (it then joins that thread's list).
template <class T>
class ValueNodeAllocator {
 public:
  using value_type = T;

  ValueNodeAllocator() = default;
  template <class U>
  ValueNodeAllocator(const ValueNodeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1) {
      if (void* kept = Kept().Take()) return static_cast<T*>(kept);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }

  void deallocate(T* pointer, std::size_t n) noexcept {
    if (n == 1 && Kept().Give(pointer)) return;
    ::operator delete(pointer);
  }

  template <class U>
  bool operator==(const ValueNodeAllocator<U>&) const noexcept {
    return true;
  }

 private:
  class FreeList {
   public:
    ~FreeList() {
      Closed() = true;  // a node freed later in the thread's exit goes to the general allocator
      while (_count > 0) ::operator delete(_nodes[--_count]);
    }
    void* Take() { return _count > 0 ? _nodes[--_count] : nullptr; }
    bool Give(void* node) {
      if (_count == kKept || Closed()) return false;
      _nodes[_count++] = node;
      return true;
    }

   private:
    static constexpr std::size_t kKept = 1024;
    void* _nodes[kKept];
    std::size_t _count = 0;
  };

  static FreeList& Kept() {
    thread_local FreeList list;
    return list;
  }
  // Outlives the list: a plain flag is never destroyed.
  static bool& Closed() {
    thread_local bool closed = false;
    return closed;
  }
};

}  // namespace zr
