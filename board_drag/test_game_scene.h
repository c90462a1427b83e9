#pragma once

#include <functional>
#include "board_drag/drag_tile.h"
#include "board_drag/gameplay_controller_new.h"
#include "board_drag/previous_guess_location.h"

#include "platform/engine/object_template.h"
#include "platform/preferences.h"
#include "platform/random.h"

namespace zr {

class Engine;
class SceneManager;

// The tile-drag board's scene, "TestGameScene", laid out in code: the guess
// row in a frame, a QWERTY letter bank with backspace and the submit button
// pinned to the bottom of the canvas, the history rows centred between the
// header and the guess row (a taller window gives them room); above them the
// input blocker, the error popup, the tutorial and, on a canvas of their
// own, the two round-finished popups.
//
// The controller is built last, so its Start finds the whole layout; it
// needs a round prepared by CurrentRoundUtility by then. `preferences` and
// `random` must outlive the scene. `extras` (when set) adds what the
// program lays over the board beside the round's own overlays, built on
// the screen's root after them: the settings menu and its button.
using PlaySceneExtras = std::function<void(GameObject& root)>;
GameplayControllerNew& BuildTestGameScene(Engine& engine, Preferences& preferences, Random& random,
                                          const PlaySceneExtras& extras = {});

// Registers BuildTestGameScene under "TestGameScene".
void RegisterTestGameScene(SceneManager& scenes, Preferences& preferences, Random& random, PlaySceneExtras extras = {});

// A movable letter tile, 150 x 150, whose "reveal" flips it and ends painted
// by its score.
Template<DragTile> DragTileTemplate();

// One history row: five and six sockets laid out like the guess slots, the
// row drawn at TestGameLayout::HistoryScale.
Template<PreviousGuessLocation> PreviousGuessLocationTemplate();

namespace TestGameLayout {
inline constexpr float TileSize = 150;
inline constexpr float NormalSlotSpacing = 20;
inline constexpr float HardSlotSpacing = 10;
// From the canvas's bottom edge to the bottom edges of the submit button, the
// letter bank and the guess row; from its top to the history's band.
inline constexpr float SubmitMargin = 105;
inline constexpr float BankMargin = 326;
inline constexpr float GuessRowMargin = 775;
inline constexpr float HistoryTop = 165;
inline constexpr float HistoryRowPitch = 122;
inline constexpr float HistoryScale = 0.7f;
inline constexpr int HistoryRows = 6;
inline constexpr double RevealSeconds = 0.35;
}  // namespace TestGameLayout

}  // namespace zr
