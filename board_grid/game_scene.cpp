/*
 * Assembles the keyboard board's object tree and connects its parts to the controller. The screen
 * root comes first, then the row area and keyboard, then the overlays, and last the controller,
 * which receives handles to what was built before it. Registration stores a function that repeats
 * this build when the scene is wanted.
 */
#include "board_grid/game_scene.h"

#include <string>

#include "round/burst_point.h"
#include "round/round_screen_overlays.h"
#include "board_grid/brimble_row.h"
#include "board_grid/keyboard_controller.h"
#include "common/layout/widgets.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/list_layout.h"
#include "shell/background_controller.h"
#include "shell/screen_root.h"

namespace zr {

namespace {

using namespace GameSceneLayout;

// Carries what BuildBoard made to the wiring step, so nothing has to be looked up in the tree.
struct BoardPieces {
  Handle<GameObject> area;
  Handle<VerticalLayout> areaLayout;
  Handle<KeyboardController> keyboard;
};

// The rows centred between the message banner and the keyboard, the keyboard
// pinned to the bottom: a taller window puts the room between them.
BoardPieces BuildBoard(GameObject& root, Preferences& preferences) {
  // The area stretches with the canvas between fixed margins: a canvas 1920 units high leaves 1920
  // - 350 - 570 = 1000 for the rows.
  GameObject& area = ui::AddBox(root, "BrimbleArea", {}, ui::Pin::Fill({RowAreaTop, 40, RowAreaBottom, 40}));
  VerticalLayout& layout = area.AddComponent<VerticalLayout>();
  KeyboardController& keyboard = Instantiate(KeyboardTemplate(preferences), root);
  // The keyboard keeps the size its template gave it; only its place is decided here.
  ui::Place(keyboard.gameObject(), keyboard.rectTransform().Size(), ui::Pin::Bottom(KeyboardMargin));
  return {area.handle(), MakeHandle(layout), MakeHandle(keyboard)};
}

}  // namespace

GameplayController& BuildGameScene(Engine& engine, Preferences& preferences, Random& random) {
  const Screen screen = BuildScreenRoot(engine, std::string(SceneNames::GameScene), ScreenOptions::ForBoard());
  GameObject& root = *screen.root;
  const BoardPieces pieces = BuildBoard(root, preferences);

  const RoundScreenOverlays overlays = BuildRoundScreenOverlays(root, preferences);

  GameObject& board = engine.CreateObject("GameplayController", &root);
  // The references below are filled after the component is added. Awake must therefore not use
  // them; Start may.
  auto& controller = board.AddComponent<GameplayController>(preferences, random);
  controller.brimbleRowTemplate = BrimbleRowTemplate(preferences);
  controller.areaTransform = pieces.area;
  controller.brimbleAreaGroup = pieces.areaLayout;
  controller.keyBoardController = pieces.keyboard;
  // The burst point takes a handle to the controller, so it can be added to the area only now.
  pieces.area->AddComponent<BurstPoint<GameplayController>>(MakeHandle(controller));
  controller.backgroundController = MakeHandle(*screen.background);
  overlays.WireInto(controller);
  return controller;
}

void RegisterGameScene(SceneManager& scenes, Preferences& preferences, Random& random) {
  // The preferences and the random source are captured by reference and used at each build, long
  // after this call has returned.
  scenes.Register(std::string(SceneNames::GameScene),
                  [&preferences, &random](Engine& engine) { BuildGameScene(engine, preferences, random); });
}

}  // namespace zr
