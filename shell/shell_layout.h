#pragma once

#include <string>

#include "platform/engine/button.h"
#include "platform/engine/color.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "platform/engine/vec2.h"

namespace zr {

// Small builders the shell's templates share. Positions are relative to the
// parent's centre, in 1080 x 1920 canvas units.
namespace ShellLayout {

inline constexpr Color PanelColor{40, 44, 60, 240};
inline constexpr Color ButtonColor{36, 160, 90, 255};
inline constexpr Color TextColor{255, 255, 255, 255};

GameObject& Place(GameObject& object, Vec2 position, Vec2 size);
// An object with an Image of `sprite`.
Image& AddImage(GameObject& parent, const std::string& name, const std::string& sprite, Color color, Vec2 position,
                Vec2 size);
TextLabel& AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 position,
                    Vec2 size);
// A "button" image with a Button and a centred label child named "label".
Button& AddButton(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size);

}  // namespace ShellLayout

}  // namespace zr
