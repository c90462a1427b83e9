#include "platform/engine/input_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/utf8.h"

namespace zr {

void InputField::SetText(std::string text) {
  std::string limited = Limited(std::move(text));
  if (limited == _text) return;
  _text = std::move(limited);
  onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) { _text = Limited(std::move(text)); }

void InputField::SetCharacterLimit(std::size_t limit) {
  _characterLimit = limit;
  _text = Limited(std::move(_text));
}

bool InputField::IsFocused() const { return engine().Events().Selected() == &gameObject(); }

void InputField::ActivateInputField() { engine().Events().SetSelected(&gameObject()); }

void InputField::OnTextInput(std::string_view text) {
  if (!AcceptsInput()) return;
  for (std::string_view character : Characters(text)) {
    if (_characterLimit != 0 && Utf8CharacterCount(_text) >= _characterLimit) return;
    if (_filter) {
      if (character.size() != 1) continue;
      const char added = _filter(_text, _text.size(), character.front());
      if (added == '\0') continue;
      _text.push_back(added);
    } else {
      _text.append(character);
    }
    onValueChanged.Invoke(_text);
  }
}

void InputField::OnEditKey(EditKey key) {
  if (!AcceptsInput()) return;
  if (key == EditKey::Backspace) {
    if (_text.empty()) return;
    // Back over continuation bytes to the start of the last character.
    std::size_t start = _text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(_text[start]) & 0xC0) == 0x80) --start;
    _text.erase(start);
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

std::vector<std::string_view> InputField::Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, at);
    if (!character) {
      ++at;
      continue;
    }
    if (!IsControlCharacter(character->code)) characters.push_back(text.substr(at, character->length));
    at += character->length;
  }
  return characters;
}

std::string InputField::Limited(std::string text) const {
  std::string kept;
  std::size_t count = 0;
  for (std::string_view character : Characters(text)) {
    if (_characterLimit != 0 && count == _characterLimit) break;
    kept.append(character);
    ++count;
  }
  return kept;
}

}  // namespace zr
