#pragma once

#include "menus/login_page_controller.h"
#include "platform/engine/color.h"
#include "platform/preferences.h"

namespace zr {

class Engine;

// A tab not chosen: dark, so its #C8C8C8 text keeps its contrast.
inline constexpr Color InactiveTabColor{60, 66, 86, 255};

// Builds the start-up scene: the login page over the default theme's
// background (its title, the progress text, the register screen with both
// tabs, the store-failure panel and the message popup) and returns its
// controller, whose flow starts at the next frame. The services must exist.
LoginPageController& BuildLoginScene(Engine& engine, Preferences& preferences);

}  // namespace zr
