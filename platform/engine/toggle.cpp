/*
 * Holds a switch's state, where setting the current value again does nothing and a click goes
 * through the notifying setter, so listeners hear it.
 */
#include "platform/engine/toggle.h"

#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  MarkDrawnChanged();
  onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  MarkDrawnChanged();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (_interactable && HitGroup::InteractableInHierarchy(gameObject())) SetIsOn(!_isOn);
}

}  // namespace zr
