#include "platform/engine/toggle.h"

#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (_interactable && HitGroup::InteractableInHierarchy(gameObject())) SetIsOn(!_isOn);
}

}  // namespace zr
