#include "shell/loading_screen_controller.h"

#include <string>
#include <utility>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "common/layout/layout.h"
#include "common/scene_names.h"
#include "common/layout/widgets.h"

namespace zr {

void LoadingScreenController::Awake() { Instance = this; }

void LoadingScreenController::Start() { engine().DontDestroyOnLoad(gameObject()); }

void LoadingScreenController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LoadingScreenController::MoveToMainMenu() { StartSequence(MainMenuTransition()); }

void LoadingScreenController::MoveToGameScene() {
  StartSequence(PlaySceneTransition(std::string(SceneNames::GameScene)));
}

void LoadingScreenController::MoveToTestGameScene() {
  StartSequence(PlaySceneTransition(std::string(SceneNames::TestGameScene)));
}

void LoadingScreenController::FinishLoadingScene() {
  // The cover has a canvas of its own above every scene and our engine has no
  // cameras, so there is nothing to attach it to.
  isMovingScenes = false;
}

Task LoadingScreenController::MainMenuTransition() {
  SetCoverOff(false);
  isMovingScenes = true;
  co_await Wait(2);
  _scenes.LoadSceneAsync(std::string(SceneNames::MainMenuScene));
  co_await WhileMovingScenes();
  // The menu builds its lists in its first frames; the cover hides that.
  co_await Wait(1);
  SetCoverOff(true);
}

Task LoadingScreenController::PlaySceneTransition(std::string sceneName) {
  SetCoverOff(false);
  isMovingScenes = true;
  co_await Wait(1);
  _scenes.LoadSceneAsync(std::move(sceneName));
  co_await WhileMovingScenes();
  SetCoverOff(true);
}

Task LoadingScreenController::WhileMovingScenes() {
  while (isMovingScenes) co_await Wait(0.1);
}

void LoadingScreenController::SetCoverOff(bool off) {
  if (auto* cover = animator.Get()) cover->SetBool(CoverFlag, off);
}

namespace {

constexpr double CoverUpSeconds = 0.4;
constexpr double CoverDownSeconds = 0.4;
constexpr int CoverSortingOrder = 1000;

// The cover fades; while it is anywhere above zero it swallows every pointer.
void PoseCover(HitGroup& group, GameObject& cover, float alpha) {
  group.SetAlpha(alpha);
  group.SetBlocksRaycasts(alpha > 0);
  cover.SetActive(alpha > 0);
}

void AddCoverClips(Animator& animator, HitGroup& group, GameObject& cover) {
  Handle<HitGroup> groupHandle = MakeHandle(group);
  Handle<GameObject> coverHandle = MakeHandle(cover);
  auto pose = [groupHandle, coverHandle](float alpha) {
    if (groupHandle && coverHandle) PoseCover(*groupHandle, *coverHandle, alpha);
  };
  animator.AddFlagClip(LoadingScreenController::CoverFlag, false, {CoverUpSeconds, [pose](float t) { pose(t); }, {}});
  animator.AddFlagClip(LoadingScreenController::CoverFlag, true,
                       {CoverDownSeconds, [pose](float t) { pose(1 - t); }, {}});
}

}  // namespace

LoadingScreenController& CreateLoadingScreen(Engine& engine) {
  GameObject& root = engine.CreateObject("LoadingScreen");
  root.AddComponent<Canvas>().SetSortingOrder(CoverSortingOrder);
  HitGroup& group = root.AddComponent<HitGroup>();
  // Over the whole window, whatever its shape: the game's name and a caption.
  Image& cover = ui::AddImage(root, "cover", "", ui::Palette::Cover, {}, ui::Pin::Fill());
  ui::AddLabel(cover.gameObject(), "logo", "ZIRURIZE", ui::TextStyles::Display, {960, 200}, ui::Pin::Centre({0, -160}));
  ui::AddLabel(cover.gameObject(), "loadingText", "Loading...", ui::TextStyles::Emphasis.In(ui::Palette::OnDark),
               {800, 100}, ui::Pin::Centre({0, 200}));
  PoseCover(group, cover.gameObject(), 0);

  Animator& animator = root.AddComponent<Animator>();
  // Off at start-up, set before the clips exist so nothing plays.
  animator.SetBool(LoadingScreenController::CoverFlag, true);
  AddCoverClips(animator, group, cover.gameObject());

  auto& controller = root.AddComponent<LoadingScreenController>(engine.Scenes());
  controller.animator = MakeHandle(animator);
  return controller;
}

}  // namespace zr
