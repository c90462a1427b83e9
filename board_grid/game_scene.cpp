#include "board_grid/game_scene.h"

#include <string>

#include "board_grid/brimble_row.h"
#include "board_grid/keyboard_controller.h"
#include "board_grid/tutorial_popup.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/list_layout.h"
#include "records/challenge_finished_popup.h"
#include "records/daily_finished_popup.h"
#include "records/round_popup_canvas.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/info_container.h"
#include "shell/scene_names.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace GameSceneLayout;

constexpr Vec2 kCanvasCentre{540, 960};
constexpr Color kInvisible{255, 255, 255, 0};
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

  Image& blocker = ShellLayout::AddImage(root, "InputBlocker", "", kInvisible, {0, 0}, Canvas::ReferenceSize);
  blocker.gameObject().SetActive(false);
  auto& header = Instantiate(InfoContainerTemplate(), root);
  auto& tutorial = Instantiate(TutorialPopupTemplate(preferences), root);

  GameObject& popups = CreateRoundPopupCanvas(engine);
  auto& daily = Instantiate(DailyFinishedPopupTemplate(), popups);
  auto& challenge = Instantiate(ChallengeFinishedPopupTemplate(), popups);
  // Above the round popups: a lost round's word stays readable once the popup opens.
  auto& errors = Instantiate(ErrorPopupTemplate(), popups);

  GameObject& board = engine.CreateObject("GameplayController", &root);
  auto& controller = board.AddComponent<GameplayController>(preferences, random);
  controller.brimbleRowTemplate = BrimbleRowTemplate(preferences);
  controller.areaTransform = pieces.area;
  controller.brimbleAreaGroup = pieces.areaLayout;
  controller.keyBoardController = pieces.keyboard;
  controller.explosionPosition = {540, RowAreaY};
  controller.backgroundController = MakeHandle(background);
  controller.inputBlocker = blocker.gameObject().handle();
  controller.infoContainer = MakeHandle(header);
  controller.tutorialPopup = MakeHandle(tutorial);
  controller.errorPopupController = MakeHandle(errors);
  controller.dailyPopup = MakeHandle(daily);
  controller.challengePopup = MakeHandle(challenge);
  return controller;
}

void RegisterGameScene(SceneManager& scenes, Preferences& preferences, Random& random) {
  scenes.Register(std::string(SceneNames::GameScene),
                  [&preferences, &random](Engine& engine) { BuildGameScene(engine, preferences, random); });
}

}  // namespace zr
