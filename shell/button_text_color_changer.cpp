/*
 * Picks one of two colour texts from the button's state each time UpdateButton is called; nothing
 * here follows later changes by itself.
 */
#include "shell/button_text_color_changer.h"

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "shell/tab_controller.h"

namespace zr {

void ButtonTextColorChanger::UpdateButton() {
  const auto* button = gameObject().GetComponent<Button>();
  // A missing Button counts as closed.
  const bool open = button != nullptr && button->Interactable();
  const auto color = ParseHtmlColor(open ? tabOpenTextColor : tabClosedTextColor);
  if (auto* label = buttonText.Get(); label != nullptr && color) label->SetColor(*color);
}

}  // namespace zr
