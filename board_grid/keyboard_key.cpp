/*
 * Handles one key's stroke and its colour. A stroke plays the click, then calls one method of the
 * controller's target, chosen by the delete and submit flags. The stored score and the shown score
 * are separate: SetKeyToCorrectness changes only the first, and Paint updates the second, so
 * RepaintShown can redo a colour without revealing a newer score.
 */
#include "board_grid/keyboard_key.h"

#include <string>

#include "board_grid/keyboard_controller.h"
#include "platform/engine/game_object.h"
#include "shell/audio_utility.h"
#include "words/result_palette.h"

namespace zr {

void KeyboardKey::Start() {
  if (auto* b = button.Get()) {
    const Handle<KeyboardKey> self = MakeHandle(*this);
    b->onClick.AddListener([self] {
      if (auto* key = self.Get()) key->OnKeyStroke();
    });
  }
  if (!isDelete && !isSubmit) {
    if (auto* label = letterText.Get()) label->SetText(std::string(1, keyLetter));
  }
}

void KeyboardKey::OnKeyStroke() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX(ClickSound, 0);
  KeyboardController* board = keyboard.Get();
  KeyboardTarget* target = board != nullptr ? board->Target() : nullptr;
  // The click has already played by now, so a key without a target still sounds.
  if (target == nullptr) return;
  if (isDelete) {
    target->DeleteCurrentLetter();
  } else if (isSubmit) {
    target->SubmitCurrentRow();
  } else {
    target->SetCurrentLetter(keyLetter);
  }
}

void KeyboardKey::SetKeyToCorrectness(Correctness correctness) {
  if (_currentCorrectness == Correctness::Correct) return;
  _currentCorrectness = correctness;
}

void KeyboardKey::UpdateKeyColorAfter() {
  switch (_currentCorrectness) {
    case Correctness::Correct: SetCorrect(); break;
    case Correctness::Exists: SetExistsInWord(); break;
    case Correctness::Incorrect: SetIncorrect(); break;
    case Correctness::None: break;
  }
}

void KeyboardKey::SetCorrect() { Paint(Correctness::Correct); }

void KeyboardKey::SetExistsInWord() { Paint(Correctness::Exists); }

// Grey is the same in both palettes, so the preference is not read here.
void KeyboardKey::SetIncorrect() { Paint(Correctness::Incorrect); }

void KeyboardKey::Paint(Correctness correctness) {
  const bool colorVision = correctness != Correctness::Incorrect && IsColorVision(_preferences);
  const auto color = ResultColor(correctness, colorVision);
  // A score that has no colour leaves both the image and the shown score as they were.
  if (!color) return;
  _shownCorrectness = correctness;
  if (auto* image = backgroundImage.Get()) image->SetColor(*color);
}

void KeyboardKey::RepaintShown() { Paint(_shownCorrectness); }

}  // namespace zr
