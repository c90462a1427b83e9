#include "shell/confirmation_popup.h"

#include <utility>

#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

void PlayClick() {
  if (AudioUtility::Instance) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

}  // namespace

void ConfirmationPopup::SetPopup(const std::string& confirmationString, const std::string& buttonString,
                                 std::function<void()> onConfirmTapped) {
  if (auto* action = button.Get()) {
    action->onClick.RemoveAllListeners();
    action->onClick.AddListener([this, onConfirmTapped = std::move(onConfirmTapped)] {
      if (onConfirmTapped) onConfirmTapped();
      Hide();
      PlayClick();
    });
  }
  if (auto* text = confirmationText.Get()) text->SetText(confirmationString);
  if (auto* text = buttonText.Get()) text->SetText(buttonString);
  gameObject().SetActive(true);
}

void ConfirmationPopup::ExitButton() {
  PlayClick();
  Hide();
}

bool ConfirmationPopup::IsShown() const { return gameObject().IsActive(); }

void ConfirmationPopup::Hide() { gameObject().SetActive(false); }

Template<ConfirmationPopup> ConfirmationPopupTemplate() {
  return [](GameObject& parent) -> ConfirmationPopup& {
    using namespace ShellLayout;
    // The backdrop takes every press, so the screen below waits for an answer.
    Image& backdrop = AddImage(parent, "ConfirmationPopup", "", {0, 0, 0, 160}, {0, 0}, {1080, 1920});
    GameObject& root = backdrop.gameObject();
    Image& panel = AddImage(root, "panel", "panel", PanelColor, {0, 0}, {900, 720});
    TextLabel& question = AddLabel(panel.gameObject(), "confirmationText", "", 60, {0, -110}, {780, 360});
    Button& action = AddButton(panel.gameObject(), "button", "", {0, 220}, {560, 150});
    Button& exit = AddButton(panel.gameObject(), "exitButton", "X", {380, -290}, {110, 110});
    auto& popup = root.AddComponent<ConfirmationPopup>();
    popup.confirmationText = MakeHandle(question);
    popup.button = MakeHandle(action);
    popup.buttonText = MakeHandle(*action.gameObject().FindChild("label")->GetComponent<TextLabel>());
    exit.onClick.AddListener([&popup] { popup.ExitButton(); });
    root.SetActive(false);
    return popup;
  };
}

}  // namespace zr
