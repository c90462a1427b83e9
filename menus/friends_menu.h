#pragma once

#include <string>

#include "platform/engine/handle.h"

namespace zr {

class ErrorPopupController;
class FriendsMenuController;
class GameObject;

// The friends menu, a sliding menu over the whole screen under `layer` (see
// MenuParts::BuildSlidingPanel): the player's friend ID and its share
// button, the FRIENDS and ADD FRIENDS tabs, the friends list, and the search
// by ID (a 5-character upper-case input, SEARCH, and the card of the player
// found with ADD FRIEND and CANCEL). The search's messages go to `errors`.
FriendsMenuController& BuildFriendsMenu(GameObject& layer, const std::string& gameWebLink,
                                        Handle<ErrorPopupController> errors);

}  // namespace zr
