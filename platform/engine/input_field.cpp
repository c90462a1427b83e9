/*
 * Edits a UTF-8 string and a caret kept as a byte offset into it. Typed text and edit keys must
 * pass AcceptsInput before they reach Insert, Erase or MoveCaret, while the text setters skip that
 * check and cut through Limited instead. A changed text is stored and marked for drawing before
 * onValueChanged hears it; SetTextWithoutNotify and SetCharacterLimit change it without telling
 * that listener.
 */
#include "platform/engine/input_field.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/utf8.h"

namespace zr {

void InputField::SetText(std::string text) {
  std::string limited = Limited(std::move(text));
  // Comes before the equality test, so setting the same text still sends the caret to the end, and
  // before the move below, after which the size of limited could not be relied on.
  MoveCaret(limited.size());
  if (limited == _text) return;
  _text = std::move(limited);
  MarkDrawnChanged();
  onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  std::string limited = Limited(std::move(text));
  MoveCaret(limited.size());
  if (limited == _text) return;
  _text = std::move(limited);
  MarkDrawnChanged();
}

void InputField::SetCharacterLimit(std::size_t limit) {
  _characterLimit = limit;
  std::string limited = Limited(_text);
  if (limited == _text) return;
  _text = std::move(limited);
  // The cut may leave the caret beyond the text: at 5 in "hello", a limit of 3 brings it back to
  // 3.
  MoveCaret(std::min(_caret, _text.size()));
  MarkDrawnChanged();
}

void InputField::SetPlaceholder(std::string placeholder) {
  if (placeholder == _placeholder) return;
  _placeholder = std::move(placeholder);
  MarkDrawnChanged();
}

void InputField::MoveCaret(std::size_t byte) {
  if (byte == _caret) return;
  _caret = byte;
  MarkDrawnChanged();
}

std::size_t InputField::CaretIndex() const {
  return Utf8::CountCodePoints(std::string_view(_text).substr(0, _caret));
}

bool InputField::IsFocused() const { return engine().Events().Selected() == &gameObject(); }

void InputField::ActivateInputField() { engine().Events().SetSelected(&gameObject()); }

void InputField::OnTextInput(std::string_view text) {
  if (!AcceptsInput()) return;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t typed = Utf8::DecodeAt(text, at, &length);
    // A genuinely typed U+FFFD decodes to the same value but takes 3 bytes, so the length tells it
    // from a bad byte.
    const bool malformed = typed == Utf8::Replacement && length == 1;
    at += length;
    if (malformed) continue;
    // Counted again for each code point, since the filter may have dropped the last one and a
    // listener may have changed the text.
    if (_characterLimit != 0 && Utf8::CountCodePoints(_text) >= _characterLimit) return;
    const char32_t added = _filter ? _filter(_text, CaretIndex(), typed) : typed;
    if (added != 0) Insert(added);
  }
}

void InputField::Insert(char32_t codePoint) {
  std::string encoded;
  Utf8::Append(encoded, codePoint);
  _text.insert(_caret, encoded);
  _caret += encoded.size();
  MarkDrawnChanged();
  onValueChanged.Invoke(_text);
}

void InputField::Erase(std::size_t from, std::size_t to) {
  if (from >= to) return;
  _text.erase(from, to - from);
  // Backspace passes the caret as the end of the range, so it moves back; Delete passes it as the
  // start, so it stays.
  _caret = from;
  MarkDrawnChanged();
  onValueChanged.Invoke(_text);
}

void InputField::OnEditKey(EditKey key) {
  if (!AcceptsInput()) return;
  switch (key) {
    case EditKey::Backspace: return Erase(Utf8::Previous(_text, _caret), _caret);
    case EditKey::Delete: return Erase(_caret, Utf8::Next(_text, _caret));
    case EditKey::Left: return MoveCaret(Utf8::Previous(_text, _caret));
    case EditKey::Right: return MoveCaret(Utf8::Next(_text, _caret));
    case EditKey::Home: return MoveCaret(0);
    case EditKey::End: return MoveCaret(_text.size());
    case EditKey::Submit:
      onSubmit.Invoke(_text);
      onEndEdit.Invoke(_text);
      return;
  }
}

void InputField::OnDeselect() { onEndEdit.Invoke(_text); }

bool InputField::AcceptsInput() const {
  return _interactable && gameObject().IsActiveInHierarchy() && HitGroup::InteractableInHierarchy(gameObject());
}

std::string InputField::Limited(std::string text) const {
  if (_characterLimit != 0) text.resize(Utf8::ByteOfCodePoint(text, _characterLimit));
  return text;
}

}  // namespace zr
