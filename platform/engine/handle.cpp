#include "platform/engine/handle.h"

namespace zr {

// Slot generations start at 1 and only grow, so a default ObjectId
// (generation 0) and every id of a freed object fail IsLive. Freed slots are
// reused; their new generation tells old and new occupants apart.

std::vector<std::uint32_t>& ObjectSlots::Generations() {
  static std::vector<std::uint32_t> generations;
  return generations;
}

std::vector<std::uint32_t>& ObjectSlots::FreeList() {
  static std::vector<std::uint32_t> free;
  return free;
}

ObjectId ObjectSlots::Acquire() {
  auto& generations = Generations();
  auto& free = FreeList();
  if (free.empty()) {
    generations.push_back(1);
    return {static_cast<std::uint32_t>(generations.size() - 1), 1};
  }
  std::uint32_t index = free.back();
  free.pop_back();
  return {index, generations[index]};
}

void ObjectSlots::Release(ObjectId id) {
  auto& generations = Generations();
  if (!IsLive(id)) return;
  // Skip 0 on wrap-around: it must never name a live object.
  std::uint32_t next = generations[id.index] + 1;
  generations[id.index] = next == 0 ? 1 : next;
  FreeList().push_back(id.index);
}

bool ObjectSlots::IsLive(ObjectId id) {
  const auto& generations = Generations();
  return id.generation != 0 && id.index < generations.size() && generations[id.index] == id.generation;
}

}  // namespace zr
