#include "platform/engine/input_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"

namespace zr {

void InputField::SetText(std::string text) {
  std::string limited = Limited(std::move(text));
  if (limited == _text) return;
  _text = std::move(limited);
  MarkDrawnChanged();
  onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  _text = Limited(std::move(text));
  MarkDrawnChanged();
}

void InputField::SetCharacterLimit(std::size_t limit) {
  _characterLimit = limit;
  if (limit == 0 || _text.size() <= limit) return;
  _text.resize(limit);
  MarkDrawnChanged();
}

bool InputField::IsFocused() const { return engine().Events().Selected() == &gameObject(); }

void InputField::ActivateInputField() { engine().Events().SetSelected(&gameObject()); }

void InputField::OnTextInput(std::string_view text) {
  if (!AcceptsInput()) return;
  for (char typed : text) {
    if (_characterLimit != 0 && _text.size() >= _characterLimit) return;
    char added = _filter ? _filter(_text, _text.size(), typed) : typed;
    if (added == '\0') continue;
    _text.push_back(added);
    MarkDrawnChanged();
    onValueChanged.Invoke(_text);
  }
}

void InputField::OnEditKey(EditKey key) {
  if (!AcceptsInput()) return;
  if (key == EditKey::Backspace) {
    if (_text.empty()) return;
    _text.pop_back();
    MarkDrawnChanged();
    onValueChanged.Invoke(_text);
    return;
  }
  onSubmit.Invoke(_text);
  onEndEdit.Invoke(_text);
}

void InputField::OnDeselect() { onEndEdit.Invoke(_text); }

bool InputField::AcceptsInput() const {
  return _interactable && gameObject().IsActiveInHierarchy() && HitGroup::InteractableInHierarchy(gameObject());
}

std::string InputField::Limited(std::string text) const {
  if (_characterLimit != 0 && text.size() > _characterLimit) text.resize(_characterLimit);
  return text;
}

}  // namespace zr
