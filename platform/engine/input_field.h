#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/listeners.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// A one-line text entry holding UTF-8 text and a caret. A press on it
// selects it (EventSystem), and typed text then arrives here; each code point
// of it, in order:
//   1. past the character limit (0: no limit) it is dropped;
//   2. the filter, if set, sees (current text, caret index, code point) and
//      returns the code point to insert, possibly changed (upper-casing), or
//      0 to drop it;
//   3. it is inserted at the caret, the caret moves past it and
//      onValueChanged hears the new text.
// Bytes that are not well-formed UTF-8 are dropped. Limits and indices count
// code points, never bytes, so a caret or an erase never splits a character.
// Backspace and Delete remove the code point before or after the caret;
// Left, Right, Home and End move the caret. Submit fires onSubmit then
// onEndEdit; losing the selection fires onEndEdit.
// SetText replaces the text as typed text would be, without the filter but
// cut to the limit, puts the caret at its end, and tells onValueChanged when
// it changes.
// Typing is ignored when not interactable (itself and through HitGroups).
class InputField : public Component, public TextInputHandler {
 public:
  using Filter = std::function<char32_t(const std::string& text, std::size_t index, char32_t added)>;

  Listeners<std::string> onValueChanged;
  Listeners<std::string> onSubmit;
  Listeners<std::string> onEndEdit;

  const std::string& Text() const { return _text; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  std::size_t CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(std::size_t limit);
  void SetFilter(Filter filter) { _filter = std::move(filter); }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Shown, dimmed, while the text is empty.
  const std::string& Placeholder() const { return _placeholder; }
  void SetPlaceholder(std::string placeholder);
  // The caret as a byte offset into Text() (always between code points), and
  // as a code point index.
  std::size_t CaretByte() const { return _caret; }
  std::size_t CaretIndex() const;
  bool IsFocused() const;
  // Selects this field, as a press on it would.
  void ActivateInputField();

  void OnTextInput(std::string_view text) override;
  void OnEditKey(EditKey key) override;
  void OnDeselect() override;

 private:
  // The caret moved: the field draws it there.
  void MoveCaret(std::size_t byte);
  bool AcceptsInput() const;
  std::string Limited(std::string text) const;
  void Insert(char32_t codePoint);
  void Erase(std::size_t from, std::size_t to);

  std::string _text;
  std::size_t _caret = 0;
  std::size_t _characterLimit = 0;
  Filter _filter;
  std::string _placeholder;
  bool _interactable = true;
};

}  // namespace zr
