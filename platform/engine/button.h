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
  // One that cannot be pressed is drawn dimmed.
  void SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    MarkDrawnChanged();
  }
  // Interactable itself and through its groups: what a click checks.
  bool IsInteractableInHierarchy() const;

  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool _interactable = true;
};

}  // namespace zr
