#pragma once

#include <functional>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"

namespace zr {

// A question with one action button (its own label) and an exit button. The
// popup is shown by SetPopup and hidden by either button. Reusing it for a
// new question replaces the previous action.
class ConfirmationPopup : public Component {
 public:
  Handle<TextLabel> confirmationText;
  Handle<Button> button;
  Handle<TextLabel> buttonText;

  // A tap on the action button runs `onConfirmTapped`, then hides the popup,
  // then plays "ui_click".
  void SetPopup(const std::string& confirmationString, const std::string& buttonString,
                std::function<void()> onConfirmTapped);
  // Plays "ui_click" and hides the popup; runs no action.
  void ExitButton();

  bool IsShown() const;

 private:
  void Hide();
};

// A dimmed full-screen backdrop with a centred panel: the question, the
// action button below it and an "X" exit button in the corner. Hidden until
// SetPopup.
Template<ConfirmationPopup> ConfirmationPopupTemplate();

}  // namespace zr
