#pragma once

#include "platform/engine/component.h"
#include "platform/engine/listeners.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// A horizontal slider with a value in [0, 1]. Pressing or dragging on it sets
// the value from the pointer's place across its rectangle (left edge 0, right
// edge 1), when interactable (itself and through its HitGroups). Listeners
// hear every change, with the new value. The backend draws the fill and knob
// from Value().
class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  Listeners<float> onValueChanged;

  float Value() const { return _value; }
  // Clamped to [0, 1]; listeners run only when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  void SetFromPointer(const PointerEventData& data);

  float _value = 0;
  bool _interactable = true;
};

}  // namespace zr
