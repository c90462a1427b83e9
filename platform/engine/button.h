#pragma once

#include "platform/engine/component.h"
#include "platform/engine/listeners.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// Calls its click listeners on a click (a press and release over it without
// a drag), when it is interactable and every HitGroup above it is too. It
// needs something that takes hits on its object or below (an Image).
class Button : public Component, public PointerClickHandler {
 public:
  Listeners<> onClick;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Interactable itself and through its groups: what a click checks.
  bool IsInteractableInHierarchy() const;

  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool _interactable = true;
};

}  // namespace zr
