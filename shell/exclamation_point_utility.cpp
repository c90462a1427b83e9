/*
 * Builds a hidden badge and switches it through a handle. A mark controls the badge only once its
 * exclaimationPoint handle is set; until then showing does nothing and the visibility query
 * returns false.
 */
#include "shell/exclamation_point_utility.h"

#include "common/layout/layout.h"
#include "platform/engine/engine.h"

namespace zr {

namespace {

// The badge is pinned with an offset of -72 / 4 = -18 on both axes.
constexpr Vec2 kBadgeSize{72, 72};

}  // namespace

void ExclamationPointUtility::ManualOverrideShow(bool show) {
  if (auto* badge = exclaimationPoint.Get()) badge->SetActive(show);
}

bool ExclamationPointUtility::IsExclaimationPointActive() const {
  const auto* badge = exclaimationPoint.Get();
  return badge != nullptr && badge->IsActiveInHierarchy();
}

GameObject& AddExclamationBadge(GameObject& button) {
  // Half over the button's top-right corner, so it reads as stuck on it.
  Image& badge = ui::AddImage(button, "ExclamationPoint", "badge_circle", ExclamationBadgeColor, kBadgeSize,
                              ui::Pin::TopRight({-kBadgeSize.x / 4, -kBadgeSize.y / 4}));
  badge.SetRaycastTarget(false);
  ui::AddText(badge.gameObject(), "!", ui::TextStyles::Body.In(ui::Palette::OnDark));
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}

}  // namespace zr
