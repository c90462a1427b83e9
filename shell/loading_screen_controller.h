#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/task.h"

namespace zr {

class Engine;

// Moves between scenes behind the loading cover: brings the cover up, loads
// the next scene, waits until that scene reports itself ready with
// FinishLoadingScene, and takes the cover down. The cover is driven by the
// animator's "is_off" flag: false brings it up, true takes it away.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one); Start keeps the object through scene loads. A scene that never calls
// FinishLoadingScene leaves the cover up. A transition asked for while
// another runs is not refused: callers ask for one per change of screen.
class LoadingScreenController : public Component {
 public:
  static inline LoadingScreenController* Instance = nullptr;

  static constexpr const char* CoverFlag = "is_off";

  explicit LoadingScreenController(SceneManager& scenes) : _scenes(scenes) {}

  // Set when a transition starts, cleared by FinishLoadingScene.
  bool isMovingScenes = false;
  Handle<Animator> animator;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void MoveToMainMenu();
  void MoveToGameScene();
  void MoveToTestGameScene();
  // Called by each newly built scene's controller when it is created.
  void FinishLoadingScene();

 private:
  Task MainMenuTransition();
  Task PlaySceneTransition(std::string sceneName);
  Task WhileMovingScenes();
  void SetCoverOff(bool off);

  SceneManager& _scenes;
};

// The cover as a top-level object of its own, kept through scene loads: a
// full-screen image and a "Loading..." text on a canvas drawn above every
// screen, faded up and down by the animator. At start-up it is off and lets
// every pointer through, so the login page stays usable.
LoadingScreenController& CreateLoadingScreen(Engine& engine);

}  // namespace zr
