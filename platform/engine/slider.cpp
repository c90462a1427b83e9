/*
 * Turns pointer positions into a value between 0 and 1. Press and drag share one path, which ends
 * in SetValue, so both notify listeners.
 */
#include "platform/engine/slider.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

// The value is stored before listeners run, so one that sets the same value again stops at the
// comparison.
void Slider::SetValue(float value) {
  float clamped = std::clamp(value, 0.0f, 1.0f);
  if (clamped == _value) return;
  _value = clamped;
  MarkDrawnChanged();
  onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
  float clamped = std::clamp(value, 0.0f, 1.0f);
  if (clamped == _value) return;
  _value = clamped;
  MarkDrawnChanged();
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data); }

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data); }

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!_interactable || !HitGroup::InteractableInHierarchy(gameObject())) return;
  Rect rect = rectTransform().WorldRect();
  if (rect.size.x <= 0) return;
  float x = data.position.x / Canvas::ScaleFactorOf(gameObject());
  // With a left edge at 200 and a width of 200, x = 250 gives 0.25. Positions past either edge are
  // clamped by SetValue.
  SetValue((x - (rect.center.x - rect.size.x / 2)) / rect.size.x);
}

}  // namespace zr
