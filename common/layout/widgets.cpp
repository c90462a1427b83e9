/*
 * Creates the object trees that screens are made of: a builder makes a named child, places it by
 * its pin and adds the components that turn it into a picture, text, button, stack or scroll view.
 * Plain boxes, pictures and labels come from AddBox, which lays out the parent again at once if it
 * is a stack. Stacks skip AddBox, since they can only be measured once their layout component is
 * on. Each change in a stack climbs through the stacks around it, so sizes are right when the
 * builder returns.
 */
#include "common/layout/widgets.h"

#include <utility>

#include "platform/engine/back_button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/grid_layout.h"
#include "platform/engine/list_layout.h"

namespace zr::ui {

namespace {

// A stack fits its children as they come, and a stack in a stack fits it in
// turn, so a screen reads right before its first frame.
void Restack(GameObject* object) {
  // Climbs from the innermost stack outward, because an outer stack can only place an inner one by
  // its fitted size. The first object without a layout ends the climb, so a stack beyond a plain
  // box is not rebuilt.
  for (; object != nullptr; object = object->Parent()) {
    auto* list = object->GetComponent<ListLayout>();
    auto* grid = object->GetComponent<GridLayout>();
    if (list == nullptr && grid == nullptr) return;
    if (list != nullptr) list->Rebuild();
    if (grid != nullptr) grid->Rebuild();
  }
}

// Starts the climb at the new stack itself: it is fitted while still empty, then the stacks it
// sits in make room for it.
GameObject& FitStack(ListLayout& layout, float spacing) {
  layout.SetSpacing(spacing);
  layout.SetFitContent(true);
  Restack(&layout.gameObject());
  return layout.gameObject();
}

}  // namespace

GameObject& AddBox(GameObject& parent, std::string name, Vec2 size, const Pin& pin) {
  GameObject& object = Place(parent.engine().CreateObject(std::move(name), &parent), size, pin);
  // Comes after Place so that, under a stack, the stack's position replaces the one the pin gave.
  Restack(&parent);
  return object;
}

// The empty size is never used as a length: Pin::Fill stretches both axes.
GameObject& AddLayer(GameObject& parent, std::string name) { return AddBox(parent, std::move(name), {}, Pin::Fill()); }

GameObject& AddPage(GameObject& root, std::string name) {
  return AddBox(root, std::move(name), {Canvas::ReferenceSize.x, 0}, Pin::Column());
}

Image& AddImage(GameObject& parent, std::string name, std::string sprite, Color color, Vec2 size, const Pin& pin) {
  return AddBox(parent, std::move(name), size, pin).AddComponent<Image>(std::move(sprite), color);
}

TextLabel& AddText(GameObject& object, std::string text, const TextStyle& style) {
  TextLabel& label = object.AddComponent<TextLabel>(std::move(text), style.size, style.color);
  label.SetAlignment(style.alignment);
  return label;
}

TextLabel& AddLabel(GameObject& parent, std::string name, std::string text, const TextStyle& style, Vec2 size,
                    const Pin& pin) {
  return AddText(AddBox(parent, std::move(name), size, pin), std::move(text), style);
}

Button& AddButton(GameObject& parent, std::string name, std::string caption, const ButtonStyle& style, Vec2 size,
                  const Pin& pin) {
  Image& face = AddImage(parent, std::move(name), "button", style.fill, size, pin);
  // The caption sits in a child named "label", the name CaptionOf looks up; renaming one without
  // the other makes CaptionOf return nullptr.
  AddText(AddLayer(face.gameObject(), "label"), std::move(caption), style.text);
  return face.gameObject().AddComponent<Button>();
}

Button& GoesBack(Button& button) {
  // The check makes a second call harmless: the button keeps a single BackButton.
  if (button.gameObject().GetComponent<BackButton>() == nullptr) button.gameObject().AddComponent<BackButton>();
  return button;
}

TextLabel* CaptionOf(const Button& button) {
  GameObject* label = button.gameObject().FindChild("label");
  return label != nullptr ? label->GetComponent<TextLabel>() : nullptr;
}

GameObject& AddColumn(GameObject& parent, std::string name, float width, float spacing, const Pin& pin) {
  // The height starts at 0 and is set by fitting the children. AddRow does the same with its
  // width.
  GameObject& column = Place(parent.engine().CreateObject(std::move(name), &parent), {width, 0}, pin);
  return FitStack(column.AddComponent<VerticalLayout>(), spacing);
}

GameObject& AddRow(GameObject& parent, std::string name, float height, float spacing, const Pin& pin) {
  GameObject& row = Place(parent.engine().CreateObject(std::move(name), &parent), {0, height}, pin);
  return FitStack(row.AddComponent<HorizontalLayout>(), spacing);
}

GameObject& AddGrid(GameObject& parent, std::string name, float width, Vec2 cell, int columns, Vec2 spacing,
                    const Pin& pin) {
  GameObject& grid = Place(parent.engine().CreateObject(std::move(name), &parent), {width, 0}, pin);
  auto& layout = grid.AddComponent<GridLayout>(cell, columns);
  layout.SetSpacing(spacing);
  layout.SetFitContent(true);
  Restack(&grid);
  return grid;
}

ScrollList AddScrollList(GameObject& parent, std::string name, Vec2 size, float spacing, const Pin& pin) {
  // The face fills the view's whole area and takes pointer hits, so a drag that begins between two
  // rows still reaches the scroll view.
  Image& face = AddImage(parent, std::move(name), "", Palette::Clear, size, pin);
  auto& view = face.gameObject().AddComponent<ScrollView>();
  // Centred anchors: the scroll view moves the column by its centre.
  GameObject& content = AddColumn(face.gameObject(), "content", size.x, spacing);
  view.SetContent(content);
  return {&view, &content};
}

}  // namespace zr::ui
