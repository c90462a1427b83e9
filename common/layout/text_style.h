#pragma once

#include "common/layout/palette.h"
#include "platform/engine/color.h"
#include "platform/engine/text_label.h"

namespace zr::ui {

// How a label's text looks: its size in canvas points, its colour and its
// alignment in the label's box. Every label shrinks to fit its box down to
// TextLabel::DefaultMinFontSize (32), then ends in an ellipsis.
struct TextStyle {
  float size = 48;
  Color color = Palette::Ink;
  TextAlignment alignment = TextAlignment::Center;

  constexpr TextStyle In(Color other) const { return {size, other, alignment}; }
  constexpr TextStyle Aligned(TextAlignment other) const { return {size, color, other}; }
};

// The type scale. Headings 72 to 96, body and labels 40 to 48, captions 32;
// nothing smaller. Ink on light surfaces unless a style says otherwise: use
// In(Palette::OnDark) on bands, buttons and covers.
namespace TextStyles {
// The game's name on the start screen.
inline constexpr TextStyle Display{140, Palette::OnDark};
// A popup's outcome, a screen's title.
inline constexpr TextStyle Title{96};
// A big number: a statistic.
inline constexpr TextStyle Figure{80};
inline constexpr TextStyle Heading{72};
// A number that stands out in a line: the round's coins, a status word.
inline constexpr TextStyle Emphasis{64};
// Big buttons, banners and the header.
inline constexpr TextStyle Action{56, Palette::OnDark};
inline constexpr TextStyle Body{48};
// Small buttons, captions of example tiles, counts in bars.
inline constexpr TextStyle Label{40};
// Under a number, above a group.
inline constexpr TextStyle Caption{32};
}  // namespace TextStyles

}  // namespace zr::ui
