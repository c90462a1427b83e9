/*
 * Builds eight bars once and moves them round the focused button each frame. LateUpdate and
 * Surround find the bars by child index, so they rely on the order in which Awake creates them:
 * inner sides 0 to 3, then outer sides 4 to 7, in a holder that must stay this object's first
 * child.
 */
#include "platform/engine/focus_ring.h"

#include <string>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"

namespace zr {

void FocusRing::Awake() {
  GameObject& bands = engine().CreateObject("bands", &gameObject());
  for (int band = 0; band < 2; ++band) {
    for (int side = 0; side < 4; ++side) {
      GameObject& bar = engine().CreateObject((band == 0 ? "inner" : "outer") + std::to_string(side), &bands);
      bar.AddComponent<Image>("", band == 0 ? Inner : Outer).SetRaycastTarget(false);
    }
  }
  bands.SetActive(false);
}

void FocusRing::LateUpdate() {
  GameObject* bands = gameObject().Child(0);
  if (bands == nullptr) return;
  const Button* focused = engine().Focus().ReachableFocus();
  const bool shown = focused != nullptr;
  // Switches the holder and not this object, whose component must keep updating to notice the next
  // focus.
  bands->SetActive(shown);
  if (!shown) return;
  const Rect rect = focused->gameObject().rectTransform().WorldRect();
  // Subtracting this object's own position turns the world centre into a local one, which holds
  // while the object is top-level and unscaled.
  Surround(rect.center - gameObject().rectTransform().Position(), rect.size);
}

void FocusRing::Surround(Vec2 centre, Vec2 size) {
  GameObject& bands = *gameObject().Child(0);
  for (int band = 0; band < 2; ++band) {
    const float away = Gap + Band * static_cast<float>(band);  // from the button's edge to the band's inside
    const float across = Band / 2 + away;                      // from the edge to the band's middle
    const Vec2 places[4] = {{0, -size.y / 2 - across}, {0, size.y / 2 + across}, {-size.x / 2 - across, 0},
                            {size.x / 2 + across, 0}};
    // For a 100 x 40 button, the inner top bar is 120 wide at y = -27, and the inner side bars are
    // 48 high at x = -57 and 57. The top and bottom bars fill the corners, so the sides meet them
    // without overlapping.
    const Vec2 sizes[4] = {{size.x + 2 * (away + Band), Band}, {size.x + 2 * (away + Band), Band},
                           {Band, size.y + 2 * away}, {Band, size.y + 2 * away}};
    for (int side = 0; side < 4; ++side) {
      RectTransform& bar = bands.Child(static_cast<std::size_t>(band * 4 + side))->rectTransform();
      bar.SetPosition(centre + places[side]);
      bar.SetSize(sizes[side]);
    }
  }
}

}  // namespace zr
