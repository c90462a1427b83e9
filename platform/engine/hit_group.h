#pragma once

#include "platform/engine/component.h"

namespace zr {

// The hit-and-alpha group of a subtree (what the game calls a canvas group):
// - Alpha multiplies the transparency of everything drawn in the subtree;
//   nested groups multiply.
// - With BlocksRaycasts false, nothing in the subtree takes pointer hits, so
//   a press or drop goes to whatever lies beneath (a dragged tile lets its
//   drop reach the slot under it).
// - With Interactable false, buttons, toggles, sliders and input fields in the
//   subtree ignore the pointer (they still take hits, so nothing beneath
//   reacts either).
class HitGroup : public Component {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  // Through every group on `object` and its ancestors.
  static float AlphaInHierarchy(const GameObject& object);
  static bool BlocksRaycastsInHierarchy(const GameObject& object);
  static bool InteractableInHierarchy(const GameObject& object);

 private:
  float _alpha = 1;
  bool _blocksRaycasts = true;
  bool _interactable = true;
};

}  // namespace zr
