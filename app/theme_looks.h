#pragma once

#include <vector>

#include "platform/sdl/sprite_library.h"
#include "shop/theme.h"

namespace zr {

// Teaches the sprite library how each theme's sprites look when there is no
// picture file for them: the background as a gradient, tile faces, sockets,
// the board's container, the icon and the preview, all in the theme's
// palette. Tiles that show a score keep the exact result colour: the faces
// the boards tint by correctness have a white fill, so the tint is what shows.
void RegisterThemeLooks(SpriteLibrary& sprites, const std::vector<Theme>& themes);

}  // namespace zr
