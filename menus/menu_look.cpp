/*
 * Wraps the shell's layout helpers so that menu labels, buttons and panels share one palette and
 * one smallest text size. Both button functions go through AddButtonOf, which lets ShellLayout
 * build the button and then restyles it. Each piece is created under the caller's parent and
 * returned by reference for further setup; no state is kept here.
 */
#include "menus/menu_look.h"

#include "shell/shell_layout.h"

namespace zr::MenuLook {

namespace {

Button& AddButtonOf(Color color, GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                    Vec2 size) {
  Button& button = ShellLayout::AddButton(parent, name, text, position, size);
  button.gameObject().GetComponent<Image>()->SetColor(color);
  // The caption is found by object name: without a child called "label" the button still gets its
  // colour, but no text sizes.
  if (auto* label = button.gameObject().FindChild("label")) {
    label->GetComponent<TextLabel>()->SetFontSize(LabelSize);
    label->GetComponent<TextLabel>()->SetMinFontSize(SmallestText);
  }
  return button;
}

}  // namespace

TextLabel& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                    Vec2 position, Vec2 size) {
  TextLabel& label = ShellLayout::AddLabel(parent, name, text, fontSize, position, size);
  label.SetMinFontSize(SmallestText);
  return label;
}

TextLabel& AddBandLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                        Vec2 position, Vec2 size) {
  Image& band = ShellLayout::AddImage(parent, name, "panel", Panel, position, size);
  // The band only backs its text, so it lets pointer hits through to what lies under it; AddPanel
  // omits this call because it has to block them.
  band.SetRaycastTarget(false);
  TextLabel& label = band.gameObject().AddComponent<TextLabel>(text, fontSize, Text);
  label.SetMinFontSize(SmallestText);
  return label;
}

Button& AddPrimaryButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                         Vec2 size) {
  return AddButtonOf(Primary, parent, name, text, position, size);
}

Button& AddSecondaryButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                           Vec2 size) {
  return AddButtonOf(Secondary, parent, name, text, position, size);
}

GameObject& AddPanel(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  return ShellLayout::AddImage(parent, name, "panel", Panel, position, size).gameObject();
}

}  // namespace zr::MenuLook
