#pragma once

#include "menus/login_page_controller.h"
#include "platform/preferences.h"

namespace zr {

class Engine;

// Builds the start-up scene: the login page over the default theme's
// background (its title, the progress text, the register screen with both
// tabs, the store-failure panel and the message popup) and returns its
// controller, whose flow starts at the next frame. The services must exist.
LoginPageController& BuildLoginScene(Engine& engine, Preferences& preferences);

}  // namespace zr
