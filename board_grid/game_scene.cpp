#include "board_grid/game_scene.h"

#include <string>

#include "round/round_screen_overlays.h"
#include "board_grid/brimble_row.h"
#include "board_grid/keyboard_controller.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/list_layout.h"
#include "shell/background_controller.h"
#include "common/scene_names.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace GameSceneLayout;

constexpr Vec2 kCanvasCentre{540, 960};
// Six rows of 150 with 20 between them.
constexpr Vec2 kRowAreaSize{1000, 1000};

Vec2 Local(float canvasX, float canvasY) { return Vec2{canvasX, canvasY} - kCanvasCentre; }

struct BoardPieces {
  Handle<GameObject> area;
  Handle<VerticalLayout> areaLayout;
  Handle<KeyboardController> keyboard;
};

BoardPieces BuildBoard(GameObject& root, Preferences& preferences) {
  Engine& engine = root.engine();
  GameObject& area = ShellLayout::Place(engine.CreateObject("BrimbleArea", &root), Local(540, RowAreaY), kRowAreaSize);
  VerticalLayout& layout = area.AddComponent<VerticalLayout>();
  KeyboardController& keyboard = Instantiate(KeyboardTemplate(preferences), root);
  keyboard.rectTransform().SetPosition(Local(540, KeyboardY));
  return {area.handle(), MakeHandle(layout), MakeHandle(keyboard)};
}

}  // namespace

GameplayController& BuildGameScene(Engine& engine, Preferences& preferences, Random& random) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::GameScene));
  root.AddComponent<Canvas>();
  auto& background = Instantiate(BackgroundTemplate(), root);
  const BoardPieces pieces = BuildBoard(root, preferences);

  const RoundScreenOverlays overlays = BuildRoundScreenOverlays(root, preferences);

  GameObject& board = engine.CreateObject("GameplayController", &root);
  auto& controller = board.AddComponent<GameplayController>(preferences, random);
  controller.brimbleRowTemplate = BrimbleRowTemplate(preferences);
  controller.areaTransform = pieces.area;
  controller.brimbleAreaGroup = pieces.areaLayout;
  controller.keyBoardController = pieces.keyboard;
  controller.explosionPosition = {540, RowAreaY};
  controller.backgroundController = MakeHandle(background);
  overlays.WireInto(controller);
  return controller;
}

void RegisterGameScene(SceneManager& scenes, Preferences& preferences, Random& random) {
  scenes.Register(std::string(SceneNames::GameScene),
                  [&preferences, &random](Engine& engine) { BuildGameScene(engine, preferences, random); });
}

}  // namespace zr
