/*
 * Shows a failure message with a retry and an optional way back, and runs the chosen action once
 * the panel is hidden.
 */
#include "menus/store_failure_panel.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "shell/audio_utility.h"

namespace zr {

void StoreFailurePanel::Show(const std::string& message, std::function<void()> retry, std::function<void()> back) {
  _retry = std::move(retry);
  _back = std::move(back);
  if (auto* text = messageText.Get()) text->SetText(message);
  // Tests the member because `back` has already been moved from.
  if (auto* button = backButton.Get()) button->gameObject().SetActive(static_cast<bool>(_back));
  gameObject().SetActive(true);
}

void StoreFailurePanel::Hide() { gameObject().SetActive(false); }

bool StoreFailurePanel::IsShown() const { return gameObject().IsActive(); }

void StoreFailurePanel::Retry() { Leave(_retry); }

void StoreFailurePanel::Back() { Leave(_back); }

void StoreFailurePanel::Leave(const std::function<void()>& action) {
  // A further tap after the panel has gone is ignored, so an action runs once for each showing.
  if (!IsShown()) return;
  // The action may show the panel again with new actions: keep this one.
  const std::function<void()> chosen = action;
  // Hiding comes before the action; done afterwards, it would close a panel the action had just
  // shown again.
  Hide();
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (chosen) chosen();
}

}  // namespace zr
