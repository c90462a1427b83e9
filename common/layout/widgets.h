#pragma once

#include <string>

#include "common/layout/palette.h"
#include "common/layout/pin.h"
#include "common/layout/text_style.h"
#include "platform/engine/button.h"
#include "platform/engine/color.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "platform/engine/vec2.h"

namespace zr::ui {

// A button's look: its fill and its caption's text.
struct ButtonStyle {
  Color fill;
  TextStyle text;

  // The same button with a Label-sized caption, for buttons set in pairs.
  constexpr ButtonStyle Small() const { return {fill, {TextStyles::Label.size, text.color, text.alignment}}; }
};

namespace ButtonStyles {
inline constexpr ButtonStyle Primary{Palette::Primary, TextStyles::Action};
inline constexpr ButtonStyle Secondary{Palette::Secondary, TextStyles::Action};
inline constexpr ButtonStyle Advert{Palette::Advert, TextStyles::Action};
}  // namespace ButtonStyles

// Each builder makes one named object under `parent`, `size` big where `pin`
// puts it. Under a column, row or grid (below) the pin is the stack's
// business: the stack places the new object at once, and again every frame.

GameObject& AddBox(GameObject& parent, std::string name, Vec2 size, const Pin& pin = Pin::Centre());
// A box over the whole parent: a backdrop, a blocker, a layer of tiles.
GameObject& AddLayer(GameObject& parent, std::string name);
// A screen's page: a centred column as wide as the reference canvas and as
// tall as the window. Edge pins inside it keep to the column's sides on a
// wide window, and to the window's top and bottom.
GameObject& AddPage(GameObject& root, std::string name = "Page");
// A picture: a sprite by name ("" a plain rectangle; "panel", "button",
// "coin" ... are drawn as shapes) tinted by `color`. It takes pointer hits.
Image& AddImage(GameObject& parent, std::string name, std::string sprite, Color color, Vec2 size,
                const Pin& pin = Pin::Centre());
// Text in `style`, filling its box; it shrinks to fit, never overflows.
TextLabel& AddLabel(GameObject& parent, std::string name, std::string text, const TextStyle& style, Vec2 size,
                    const Pin& pin = Pin::Centre());
// Gives an existing object (a band, a key) its text, filling the object.
TextLabel& AddText(GameObject& object, std::string text, const TextStyle& style);
// A "button" shape in the style's fill with its caption in a child "label".
Button& AddButton(GameObject& parent, std::string name, std::string caption, const ButtonStyle& style, Vec2 size,
                  const Pin& pin = Pin::Centre());
// Marks `button` as one that goes back or closes what is on top: Escape
// presses the top-most such button a tap could reach (BackButton).
Button& GoesBack(Button& button);
// The caption of a button made by AddButton (nullptr for any other).
TextLabel* CaptionOf(const Button& button);

// Stacks. A column runs its children downward, first at the top, `spacing`
// apart, centred across; its height follows its children, its top edge stays
// where the pin put it. A row runs them rightward and its width follows them.
// A grid sets them in cells `columns` to a row, its height following them.
GameObject& AddColumn(GameObject& parent, std::string name, float width, float spacing,
                      const Pin& pin = Pin::Centre());
GameObject& AddRow(GameObject& parent, std::string name, float height, float spacing,
                   const Pin& pin = Pin::Centre());
GameObject& AddGrid(GameObject& parent, std::string name, float width, Vec2 cell, int columns, Vec2 spacing,
                    const Pin& pin = Pin::Centre());

// A list that scrolls: a view `size` big (it takes the wheel and drags, and
// nothing inside it shows or takes hits outside it) over a column of
// `spacing`, as wide as the view, whose top shows first. Build the rows in
// `content`; the column grows with them.
struct ScrollList {
  ScrollView* view = nullptr;
  GameObject* content = nullptr;
};
ScrollList AddScrollList(GameObject& parent, std::string name, Vec2 size, float spacing,
                         const Pin& pin = Pin::Centre());

}  // namespace zr::ui
