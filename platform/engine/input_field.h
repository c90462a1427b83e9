#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/listeners.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// A one-line text entry. A press on it selects it (EventSystem), and typed
// text then arrives here one character at a time:
//   1. bytes that are not UTF-8 and control characters are dropped, so the
//      text is always UTF-8 the store accepts;
//   2. past the character limit (0: no limit) a character is dropped;
//   3. the filter, if set, sees (current text, insertion index, character)
//      and returns the character to insert, possibly changed (upper-casing),
//      or '\0' to drop it; a field with a filter takes ASCII only (IDs,
//      codes), so other characters are dropped there;
//   4. the character is appended and onValueChanged hears the new text.
// Characters are code points: the limit counts them, and Backspace removes
// the last one whole (onValueChanged). Submit fires onSubmit then onEndEdit;
// losing the selection fires onEndEdit.
// SetText replaces the text as typed text would be, without the filter but
// cleaned and cut to the limit, and tells onValueChanged when it changes.
// Typing is ignored when not interactable (itself and through HitGroups).
class InputField : public Component, public TextInputHandler {
 public:
  using Filter = std::function<char(const std::string& text, std::size_t index, char added)>;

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
  bool IsFocused() const;
  // Selects this field, as a press on it would.
  void ActivateInputField();

  void OnTextInput(std::string_view text) override;
  void OnEditKey(EditKey key) override;
  void OnDeselect() override;

 private:
  bool AcceptsInput() const;
  // The UTF-8 characters of `text` a field takes, bytes that are not UTF-8
  // and control characters left out.
  static std::vector<std::string_view> Characters(std::string_view text);
  std::string Limited(std::string text) const;

  std::string _text;
  std::size_t _characterLimit = 0;
  Filter _filter;
  bool _interactable = true;
};

}  // namespace zr
