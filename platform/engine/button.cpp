/*
 * Checks the button's own flag and then its hit groups when the click arrives; a refused click is
 * dropped.
 */
#include "platform/engine/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

bool Button::IsInteractableInHierarchy() const {
  return _interactable && HitGroup::InteractableInHierarchy(gameObject());
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractableInHierarchy()) onClick.Invoke();
}

}  // namespace zr
