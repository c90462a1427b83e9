#include "shell/loading_screen_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "common/scene_names.h"

namespace zr {
namespace {

// Engine times are in microseconds, so limits and expected times are built from these two
// constants.
constexpr std::int64_t Second = 1'000'000;
constexpr std::int64_t Frame = 10'000;  // the test runs at 100 frames per second

// What the scenes of the test saw: when each was built and when it reported
// itself ready.
struct SceneLog {
  // Keyed by scene name, so a scene built again overwrites its earlier time. finishedAt holds the
  // latest report from any scene and stays empty until there is one.
  std::map<std::string, std::int64_t> builtAt;
  std::optional<std::int64_t> finishedAt;
  int clicks = 0;
};

// A scene's controller: reports the scene ready `finishAfter` seconds after
// it is created (at once for 0, never for a negative value).
class SceneProbe : public Component {
 public:
  SceneProbe(SceneLog& log, std::string scene, double finishAfter)
      : _log(log), _scene(std::move(scene)), _finishAfter(finishAfter) {}

  void Awake() override {
    _log.builtAt[_scene] = engine().TimeMicros();
    // With 0 the report arrives while the scene is still being built, before the controller's
    // first look. A negative value passes both tests, so the scene stays silent.
    if (_finishAfter == 0) Finish();
    if (_finishAfter > 0) Invoke([this] { Finish(); }, _finishAfter);
  }

 private:
  void Finish() {
    _log.finishedAt = engine().TimeMicros();
    LoadingScreenController::Instance->FinishLoadingScene();
  }

  SceneLog& _log;
  std::string _scene;
  double _finishAfter;
};

// Starts as the game does, with a login scene on screen and the controller created over it. The
// scene builders and probes write into the fixture's log.
class LoadingScreenControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frames.SetFramesPerSecond(100);
    // The login scene must not report: it is built before the controller exists, and the probe
    // calls the controller through its static instance.
    RegisterScene("LoginScene", -1);
    for (auto name : {SceneNames::MainMenuScene, SceneNames::TestGameScene, SceneNames::GameScene}) {
      RegisterScene(std::string(name), 0);
    }
    engine.Scenes().LoadSceneAsync("LoginScene");
    engine.Step();  // the login scene is built at the end of this frame
    controller = &CreateLoadingScreen(engine);
    engine.Step();  // the controller's Start keeps it through loads
  }

  // A scene: a canvas with a button and the probe.
  void RegisterScene(const std::string& name, double finishAfter) {
    // The builder runs at each load, long after this call has returned, so the name is captured by
    // value. Registering a name again replaces its builder, which later tests use to change when a
    // scene reports. The probe is added last, so the canvas and button are in place when it
    // reports.
    engine.Scenes().Register(name, [this, name, finishAfter](Engine& e) {
      GameObject& root = e.CreateObject(name + "Root");
      root.AddComponent<Canvas>();
      GameObject& button = e.CreateObject("button", &root);
      button.rectTransform().SetSize({400, 200});
      button.AddComponent<Image>("button");
      button.AddComponent<Button>().onClick.AddListener([this] { ++log.clicks; });
      root.AddComponent<SceneProbe>(log, name, finishAfter);
    });
  }

  // Reads the flag handed to the animator, which changes at once; the cover itself may still be on
  // its way in or out.
  bool CoverOff() const { return controller->animator->GetBool("is_off"); }

  // Steps until `done` holds (checked after each frame); that frame's time.
  std::optional<std::int64_t> StepUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    std::int64_t limit = engine.TimeMicros() + static_cast<std::int64_t>(limitSeconds * Second);
    while (engine.TimeMicros() < limit) {
      engine.Step();
      if (done()) return engine.TimeMicros();
    }
    return std::nullopt;
  }

  bool TapSceneButton() {
    // The path follows the naming in RegisterScene, a root called after the scene plus Root. The
    // result is false when the button is missing as well as when something above it takes the
    // press.
    GameObject* button = engine.Find(engine.Scenes().ActiveSceneName() + "Root/button");
    return button != nullptr && engine.Events().Tap(*button);
  }

  // The log is declared before the engine, so it outlives the probes that refer to it.
  SceneLog log;
  VirtualFrameClock frames;
  Engine engine{frames};
  LoadingScreenController* controller = nullptr;
};

TEST_F(LoadingScreenControllerTest, AtStartUpTheCoverIsOffAndLetsTheLoginPageBeUsed) {
  EXPECT_EQ(LoadingScreenController::Instance, controller);
  EXPECT_TRUE(CoverOff());
  EXPECT_FALSE(controller->isMovingScenes);
  EXPECT_TRUE(TapSceneButton());
  EXPECT_EQ(log.clicks, 1);
}

// Counted from the request, the load starts at 2 s, the scene is built one frame later at 2.01 s,
// the report is seen at 2.1 s and the cover goes off at 3.1 s.
TEST_F(LoadingScreenControllerTest, TheMainMenuLoadsAfterTwoSecondsAndTheCoverHoldsOneMore) {
  const std::int64_t requested = engine.TimeMicros();
  controller->MoveToMainMenu();
  EXPECT_FALSE(CoverOff());
  EXPECT_TRUE(controller->isMovingScenes);

  // Up over the login page: it no longer takes presses.
  engine.RunFor(0.5);
  EXPECT_FALSE(TapSceneButton());
  EXPECT_EQ(log.clicks, 0);

  std::optional<std::int64_t> loadStarted = StepUntil([&] { return engine.Scenes().IsLoading(); });
  ASSERT_TRUE(loadStarted);
  EXPECT_EQ(*loadStarted, requested + 2 * Second);

  std::optional<std::int64_t> coverOff = StepUntil([&] { return CoverOff(); });
  ASSERT_TRUE(coverOff);
  const std::int64_t built = log.builtAt.at("MainMenuScene");
  EXPECT_EQ(built, *loadStarted + Frame);
  ASSERT_TRUE(log.finishedAt);
  // The flag is seen at the first 0.1 s look, then the cover holds 1 s.
  EXPECT_EQ(*coverOff, *loadStarted + Second / 10 + Second);
  // Measured from the report itself the cover stays for 1.09 s: the hold begins at the look that
  // sees the report, so it cannot be shorter than a second.
  EXPECT_GE(*coverOff - *log.finishedAt, Second);
  EXPECT_FALSE(controller->isMovingScenes);

  // Loading replaced the login scene's objects, but the controller has to stay, since it is the
  // one waiting for the new scene.
  EXPECT_EQ(LoadingScreenController::Instance, controller) << "the service survives the load";
  EXPECT_EQ(engine.Find("LoginSceneRoot"), nullptr);
  // The flag is off already; half a second gives the cover time to leave before the tap is tried.
  engine.RunFor(0.5);
  EXPECT_TRUE(TapSceneButton()) << "the cover is gone from the menu";
}

// Play scenes wait 1 s before loading and have no extra hold, so the cover is off 1.1 s after the
// request. The second case starts from the scene the first one loaded, not from the login page.
TEST_F(LoadingScreenControllerTest, APlaySceneCoverComesDownOnTheFirstLookAfterItsControllerIsCreated) {
  struct Case {
    std::string_view scene;
    std::function<void(LoadingScreenController&)> move;
  };
  const Case cases[] = {
      {SceneNames::TestGameScene, [](LoadingScreenController& flow) { flow.MoveToTestGameScene(); }},
      {SceneNames::GameScene, [](LoadingScreenController& flow) { flow.MoveToGameScene(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene));
    const std::int64_t requested = engine.TimeMicros();
    c.move(*controller);
    EXPECT_FALSE(CoverOff());

    std::optional<std::int64_t> loadStarted = StepUntil([&] { return engine.Scenes().IsLoading(); });
    ASSERT_TRUE(loadStarted);
    EXPECT_EQ(*loadStarted, requested + Second);
    std::optional<std::int64_t> coverOff = StepUntil([&] { return CoverOff(); });
    ASSERT_TRUE(coverOff);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), c.scene);
    EXPECT_EQ(log.builtAt.at(std::string(c.scene)), *loadStarted + Frame);
    EXPECT_EQ(*coverOff, *loadStarted + Second / 10);
    // Lets the cover finish leaving, so the next case does not begin in the middle of its
    // animation.
    engine.RunFor(1);
  }
}

TEST_F(LoadingScreenControllerTest, ASceneThatReportsLateIsWaitedForAtEachLook) {
  // Replaces the builder from SetUp, which reports at once, with one that reports 0.35 s after the
  // scene is built.
  RegisterScene(std::string(SceneNames::TestGameScene), 0.35);
  controller->MoveToTestGameScene();
  std::optional<std::int64_t> coverOff = StepUntil([&] { return CoverOff(); });
  ASSERT_TRUE(coverOff);
  ASSERT_TRUE(log.finishedAt);
  // The start of the load was not observed in this test, so it is worked back from the build time,
  // which comes one frame after it. The looks at 0.1, 0.2 and 0.3 s find nothing yet.
  const std::int64_t loadStarted = log.builtAt.at("TestGameScene") - Frame;
  // Ready 0.36 s after the load started: seen at the look at 0.4 s.
  EXPECT_EQ(*log.finishedAt, loadStarted + Frame + 35 * Second / 100);
  EXPECT_EQ(*coverOff, loadStarted + 4 * Second / 10);
}

// The load is over after about a second, so the remaining nine of the ten seconds pass in waiting
// for a report. In that time no timeout lifts the cover: the scene is active but its button stays
// out of reach.
TEST_F(LoadingScreenControllerTest, ASceneThatNeverReportsLeavesTheCoverUp) {
  RegisterScene(std::string(SceneNames::GameScene), -1);
  controller->MoveToGameScene();
  engine.RunFor(10);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GameScene");
  EXPECT_TRUE(controller->isMovingScenes);
  EXPECT_FALSE(CoverOff());
  EXPECT_FALSE(TapSceneButton());
}

}  // namespace
}  // namespace zr
