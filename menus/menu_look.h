#pragma once

#include <string>

#include "common/layout/palette.h"
#include "platform/engine/button.h"
#include "platform/engine/color.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/engine/vec2.h"

namespace zr {

// The colours and pieces the front door and the main menu are built from, in
// 1080 x 1920 canvas units relative to the parent's centre. White text keeps
// at least 4.5:1 against every surface here (checked by a test).
namespace MenuLook {

inline constexpr Color Primary = ui::Palette::Primary;      // the one main action of a screen
inline constexpr Color Secondary = ui::Palette::Secondary;  // every other action
inline constexpr Color Panel = ui::Palette::Panel;          // panels, bands behind text on a background
inline constexpr Color TabInactive = ui::Palette::Inactive;  // a tab not chosen; its text is #C8C8C8
inline constexpr Color Text = ui::Palette::OnDark;
inline constexpr Color Field = ui::Palette::Sheet;          // an input's face, under dark text

inline constexpr float HeadingSize = 80;
inline constexpr float LabelSize = 48;
inline constexpr float CaptionSize = 36;
inline constexpr float ButtonHeight = 140;
// No text is drawn smaller: a label shrinks to fit down to this, then is cut
// with an ellipsis.
inline constexpr float SmallestText = 32;

// A white label that fits its box (see SmallestText).
TextLabel& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                    Vec2 position, Vec2 size);

// A label on a band of the panel colour, so it reads on any background.
TextLabel& AddBandLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                        Vec2 position, Vec2 size);
Button& AddPrimaryButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                         Vec2 size);
Button& AddSecondaryButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                           Vec2 size);
// A panel (rounded, the panel colour) that takes pointer hits, so nothing
// under it reacts.
GameObject& AddPanel(GameObject& parent, const std::string& name, Vec2 position, Vec2 size);

}  // namespace MenuLook

}  // namespace zr
