/*
 * Builds the on-screen keyboard and routes key presses and letter scores to its keys.
 * KeyboardTemplate lays out three rows, and AddKey registers each key in the controller's `keys`
 * list, which the lookups and repaints here walk in order. A physical press is matched to an
 * on-screen key and goes through that key's OnKeyStroke, the same call a tap ends in. Scores take
 * two steps: UpdateKeyColors stores one on a key, and UpdateAllKeysSimultaneously later paints
 * what the keys have stored.
 */
#include "board_grid/keyboard_controller.h"

#include <array>
#include <string>
#include <string_view>

#include "board_grid/keyboard_key.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/list_layout.h"

namespace zr {

void KeyboardController::Start() {
  // The callback captures a handle instead of `this`, so a press that arrives when the component
  // no longer exists finds null and is ignored.
  const Handle<KeyboardController> self = MakeHandle(*this);
  _physicalKeys = engine().Keys().Subscribe([self](const KeyPress& press) {
    if (auto* keyboard = self.Get()) keyboard->PressKey(press);
  });
}

void KeyboardController::OnDestroy() { _physicalKeys.Reset(); }

void KeyboardController::PressKey(const KeyPress& press) {
  KeyboardKey* key = FindKeyFor(press);
  // A tap reaches OnKeyStroke through the button and never passes here, so this cover check
  // applies to physical presses alone.
  if (key != nullptr && engine().Events().IsUncovered(key->gameObject())) key->OnKeyStroke();
}

void KeyboardController::UpdateKeyColors(char currentChar, Correctness correctness) {
  if (KeyboardKey* key = FindLetterKey(currentChar)) key->SetKeyToCorrectness(correctness);
}

void KeyboardController::UpdateAllKeysSimultaneously() {
  for (const auto& handle : keys) {
    if (auto* key = handle.Get()) key->UpdateKeyColorAfter();
  }
}

void KeyboardController::RepaintShownKeys() {
  for (const auto& handle : keys) {
    if (auto* key = handle.Get()) key->RepaintShown();
  }
}

KeyboardKey* KeyboardController::FindLetterKey(char letter) const {
  for (const auto& handle : keys) {
    KeyboardKey* key = handle.Get();
    // The delete and submit keys carry keyLetter 0, so they are ruled out by their flags and not
    // by the letter. The comparison is exact: the template's keys hold capitals, so 'Q' finds a
    // key and 'q' finds none.
    if (key != nullptr && !key->isDelete && !key->isSubmit && key->keyLetter == letter) return key;
  }
  return nullptr;
}

KeyboardKey* KeyboardController::FindKeyFor(const KeyPress& press) const {
  if (press.kind == KeyKind::Letter) return FindLetterKey(press.letter);
  // Escape and the keys that move the focus or scroll are the menus'.
  if (press.kind != KeyKind::Backspace && press.kind != KeyKind::Enter) return nullptr;
  // Only Backspace and Enter get this far, so one flag is enough to choose between the delete and
  // submit keys.
  const bool wantDelete = press.kind == KeyKind::Backspace;
  for (const auto& handle : keys) {
    KeyboardKey* key = handle.Get();
    if (key != nullptr && (wantDelete ? key->isDelete : key->isSubmit)) return key;
  }
  return nullptr;
}

namespace {

constexpr float KeyWidth = 96;
constexpr float WideKeyWidth = 150;
constexpr float KeyHeight = 160;
constexpr float KeySpacing = 10;
constexpr float RowSpacing = 15;
constexpr Color KeyColor{215, 218, 225, 255};

enum class KeyRole { Letter, Delete, Submit };

// Creates one key under `row` and wires its parts together through handles. `letter` is used only
// for KeyRole::Letter; the other roles store 0. A letter key's caption starts empty because
// KeyboardKey::Start fills it from keyLetter.
KeyboardKey& AddKey(GameObject& row, KeyboardController& keyboard, Preferences& preferences, KeyRole role,
                    char letter) {
  Engine& engine = row.engine();
  const bool wide = role != KeyRole::Letter;
  std::string name = role == KeyRole::Delete ? "DeleteKey" : role == KeyRole::Submit ? "SubmitKey" : "Key";
  if (role == KeyRole::Letter) name.push_back(letter);
  GameObject& object = engine.CreateObject(name, &row);
  object.rectTransform().SetSize({wide ? WideKeyWidth : KeyWidth, KeyHeight});
  Image& image = object.AddComponent<Image>("", KeyColor);
  Button& button = object.AddComponent<Button>();
  GameObject& caption = engine.CreateObject("Caption", &object);
  caption.rectTransform().SetSize(object.rectTransform().Size());
  const char* fixedCaption = role == KeyRole::Delete ? "DEL" : role == KeyRole::Submit ? "ENTER" : "";
  TextLabel& label = caption.AddComponent<TextLabel>(fixedCaption, wide ? 40.0f : 60.0f, Color{20, 20, 30, 255});

  KeyboardKey& key = object.AddComponent<KeyboardKey>(preferences);
  key.keyLetter = role == KeyRole::Letter ? letter : 0;
  key.isDelete = role == KeyRole::Delete;
  key.isSubmit = role == KeyRole::Submit;
  key.backgroundImage = MakeHandle(image);
  key.letterText = MakeHandle(label);
  key.button = MakeHandle(button);
  key.keyboard = MakeHandle(keyboard);
  // Registration follows creation order: Q to P, A to L, submit, Z to M, delete. A key left out of
  // this list could still be tapped, but would get no physical presses, scores or repaints.
  keyboard.keys.push_back(MakeHandle(key));
  return key;
}

GameObject& AddRow(GameObject& parent, int index) {
  GameObject& row = parent.engine().CreateObject("KeyRow" + std::to_string(index), &parent);
  // The width has to hold the widest row. Ten letter keys take 10 x 96 + 9 x 10 = 1050, and the
  // last row takes 2 x 150 + 7 x 96 + 8 x 10 = 1052.
  row.rectTransform().SetSize({1060, KeyHeight});
  row.AddComponent<HorizontalLayout>().SetSpacing(KeySpacing);
  return row;
}

constexpr std::array<std::string_view, 3> QwertyRows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

}  // namespace

Template<KeyboardController> KeyboardTemplate(Preferences& preferences) {
  // `preferences` is captured by reference and passed on to every key, which also keeps a
  // reference, so it must outlive both the template and the keyboards built from it.
  return [&preferences](GameObject& parent) -> KeyboardController& {
    GameObject& root = parent.engine().CreateObject("Keyboard", &parent);
    root.rectTransform().SetSize({1060, 3 * KeyHeight + 2 * RowSpacing});
    root.AddComponent<VerticalLayout>().SetSpacing(RowSpacing);
    KeyboardController& keyboard = root.AddComponent<KeyboardController>();
    for (std::size_t r = 0; r < QwertyRows.size(); ++r) {
      GameObject& row = AddRow(root, static_cast<int>(r));
      const bool last = r + 1 == QwertyRows.size();
      if (last) AddKey(row, keyboard, preferences, KeyRole::Submit, 0);
      for (char letter : QwertyRows[r]) AddKey(row, keyboard, preferences, KeyRole::Letter, letter);
      if (last) AddKey(row, keyboard, preferences, KeyRole::Delete, 0);
    }
    return keyboard;
  };
}

}  // namespace zr
