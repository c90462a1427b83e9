/*
 * Builds interface objects under a given parent, using the parent's own engine. Each builder
 * places its object before adding the visible component and returns that component, so callers
 * reach the object through it. Buttons are composed from the image and label builders.
 */
#include "shell/shell_layout.h"

#include "platform/engine/engine.h"

namespace zr::ShellLayout {

GameObject& Place(GameObject& object, Vec2 position, Vec2 size) {
  object.rectTransform().SetPosition(position);
  object.rectTransform().SetSize(size);
  return object;
}

Image& AddImage(GameObject& parent, const std::string& name, const std::string& sprite, Color color, Vec2 position,
                Vec2 size) {
  GameObject& object = Place(parent.engine().CreateObject(name, &parent), position, size);
  return object.AddComponent<Image>(sprite, color);
}

TextLabel& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 position,
                    Vec2 size) {
  GameObject& object = Place(parent.engine().CreateObject(name, &parent), position, size);
  return object.AddComponent<TextLabel>(text, fontSize, TextColor);
}

Button& AddButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size) {
  Image& image = AddImage(parent, name, "button", ButtonColor, position, size);
  // The label has the button's full size at offset zero, so it stays centred whatever size is
  // asked for.
  AddLabel(image.gameObject(), "label", text, 56, {0, 0}, size);
  // Button and Image share one object, so the returned button's object is also the label's parent.
  return image.gameObject().AddComponent<Button>();
}

}  // namespace zr::ShellLayout
