/*
 * Runs a reusable question popup. The template builds it once, hidden, and wires the exit button
 * for good; each SetPopup call then swaps the action button's listener, fills in the texts and
 * shows the root. Both buttons end by hiding that root, ready for the next question.
 */
#include "shell/confirmation_popup.h"

#include <utility>

#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "common/layout/widgets.h"

namespace zr {

namespace {

// Silent without an audio service, so the popup works without one.
void PlayClick() {
  if (AudioUtility::Instance) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

}  // namespace

void ConfirmationPopup::SetPopup(const std::string& confirmationString, const std::string& buttonString,
                                 std::function<void()> onConfirmTapped) {
  if (auto* action = button.Get()) {
    // Without this, listeners would pile up: confirming a second question would run the first
    // one's action too.
    action->onClick.RemoveAllListeners();
    action->onClick.AddListener([this, onConfirmTapped = std::move(onConfirmTapped)] {
      // An empty function is allowed; the tap then just closes the popup with its sound.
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

// The component sits on the backdrop, so this takes away the panel and the press-blocking layer
// together.
void ConfirmationPopup::Hide() { gameObject().SetActive(false); }

Template<ConfirmationPopup> ConfirmationPopupTemplate() {
  return [](GameObject& parent) -> ConfirmationPopup& {
    // The backdrop takes every press, so the screen below waits for an answer.
    GameObject& root = ui::AddImage(parent, "ConfirmationPopup", "", ui::Palette::Backdrop, {}, ui::Pin::Fill())
                           .gameObject();
    GameObject& panel = ui::AddImage(root, "panel", "panel", ui::Palette::Band, {900, 720}).gameObject();
    TextLabel& question = ui::AddLabel(panel, "confirmationText", "", ui::TextStyles::Action, {780, 360},
                                       ui::Pin::Top(70));
    Button& action = ui::AddButton(panel, "button", "", ui::ButtonStyles::Primary, {560, 150}, ui::Pin::Bottom(65));
    Button& exit = ui::GoesBack(ui::AddButton(panel, "exitButton", "X", ui::ButtonStyles::Secondary, {110, 110},
                                              ui::Pin::TopRight({15, 15})));
    auto& popup = root.AddComponent<ConfirmationPopup>();
    popup.confirmationText = MakeHandle(question);
    popup.button = MakeHandle(action);
    popup.buttonText = MakeHandle(*ui::CaptionOf(action));
    // Added once, since leaving works the same for every question; SetPopup replaces listeners on
    // the action button only.
    exit.onClick.AddListener([&popup] { popup.ExitButton(); });
    root.SetActive(false);
    return popup;
  };
}

}  // namespace zr
