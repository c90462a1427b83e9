#pragma once

#include "board_grid/gameplay_controller.h"
#include "platform/preferences.h"
#include "platform/random.h"

namespace zr {

class Engine;
class SceneManager;

// The keyboard grid board's scene, "GameScene", laid out in code on the
// 1080 x 1920 canvas: the header at the top, six rows of tiles in the middle,
// the full keyboard at the bottom; above them the input blocker, the error
// popup, the tutorial and, on a canvas of their own, the two round-finished
// popups.
//
// The controller is built last, so its Start finds the whole layout; it
// needs a round prepared by CurrentRoundUtility by then. `preferences` and
// `random` must outlive the scene.
GameplayController& BuildGameScene(Engine& engine, Preferences& preferences, Random& random);

// Registers BuildGameScene under "GameScene".
void RegisterGameScene(SceneManager& scenes, Preferences& preferences, Random& random);

namespace GameSceneLayout {
// Canvas heights (y down) of the centre of the row area (below the header and
// the message banner) and of the keyboard.
inline constexpr float RowAreaY = 850;
inline constexpr float KeyboardY = 1620;
}  // namespace GameSceneLayout

}  // namespace zr
