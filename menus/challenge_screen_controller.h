#pragma once

#include "menus/challenge_container.h"
#include "menus/difficulty_screen.h"

namespace zr {

// The main menu's challenge screen: the Easy, Medium and Hard tabs over a
// ChallengeContainer (see DifficultyScreen). It opens on Medium.
class ChallengeScreenController : public DifficultyScreen<ChallengeContainer> {};

}  // namespace zr
