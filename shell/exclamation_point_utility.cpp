#include "shell/exclamation_point_utility.h"

#include "platform/engine/engine.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

constexpr Vec2 kBadgeSize{72, 72};

}  // namespace

void ExclamationPointUtility::ManualOverrideShow(bool show) {
  if (auto* badge = exclaimationPoint.Get()) badge->SetActive(show);
}

bool ExclamationPointUtility::IsExclaimationPointActive() const {
  const auto* badge = exclaimationPoint.Get();
  return badge != nullptr && badge->IsActiveInHierarchy();
}

GameObject& AddExclamationBadge(GameObject& button, Vec2 position) {
  Image& badge = ShellLayout::AddImage(button, "ExclamationPoint", "badge_circle", ExclamationBadgeColor, position, kBadgeSize);
  badge.SetRaycastTarget(false);
  ShellLayout::AddLabel(badge.gameObject(), "mark", "!", 52, {0, 0}, kBadgeSize);
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}

}  // namespace zr
