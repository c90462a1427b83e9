#pragma once

#include "board_grid/gameplay_controller.h"
#include "platform/preferences.h"
#include "platform/random.h"

namespace zr {

class Engine;
class SceneManager;

// The keyboard grid board's scene, "GameScene", laid out in code: the header
// at the top, six rows of tiles centred in the middle, the full keyboard
// pinned to the bottom; above them the input blocker, the error popup, the
// tutorial and, on a canvas of their own, the two round-finished popups.
//
// The controller is built last, so its Start finds the whole layout; it
// needs a round prepared by CurrentRoundUtility by then. `preferences` and
// `random` must outlive the scene.
GameplayController& BuildGameScene(Engine& engine, Preferences& preferences, Random& random);

// Registers BuildGameScene under "GameScene".
void RegisterGameScene(SceneManager& scenes, Preferences& preferences, Random& random);

namespace GameSceneLayout {
// The row area's margins from the canvas's top (below the header and the
// message banner) and bottom (above the keyboard); the keyboard's from the
// bottom.
inline constexpr float RowAreaTop = 350;
inline constexpr float RowAreaBottom = 570;
inline constexpr float KeyboardMargin = 45;
}  // namespace GameSceneLayout

}  // namespace zr
