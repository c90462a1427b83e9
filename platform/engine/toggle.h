#pragma once

#include "platform/engine/component.h"
#include "platform/engine/listeners.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// An on/off switch: a click flips it when interactable (itself and through
// its HitGroups). Listeners hear every change of the value, with the new one.
class Toggle : public Component, public PointerClickHandler {
 public:
  Listeners<bool> onValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  // Sets the value without telling the listeners (restoring a saved setting).
  void SetIsOnWithoutNotify(bool on);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  void OnPointerClick(const PointerEventData& data) override;

 private:
  bool _isOn = false;
  bool _interactable = true;
};

}  // namespace zr
