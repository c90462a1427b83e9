/*
 * Works out what the groups on an object and its ancestors add up to by walking the parent chain
 * on each call; nothing is cached, so a changed group or a new parent counts from the next query.
 */
#include "platform/engine/hit_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace zr {

void HitGroup::SetAlpha(float alpha) {
  float clamped = std::clamp(alpha, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a group already at 1 marks nothing as changed.
  if (clamped == _alpha) return;
  _alpha = clamped;
  MarkDrawnChanged();
}

float HitGroup::AlphaInHierarchy(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    if (const auto* group = up->GetComponent<HitGroup>()) alpha *= group->Alpha();
  }
  return alpha;
}

bool HitGroup::BlocksRaycastsInHierarchy(const GameObject& object) {
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    const auto* group = up->GetComponent<HitGroup>();
    if (group != nullptr && !group->BlocksRaycasts()) return false;
  }
  return true;
}

bool HitGroup::InteractableInHierarchy(const GameObject& object) {
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    const auto* group = up->GetComponent<HitGroup>();
    if (group != nullptr && !group->Interactable()) return false;
  }
  return true;
}

}  // namespace zr
