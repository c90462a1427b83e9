// Scene loads: asynchronous, keeping DontDestroyOnLoad objects, reporting
// completion, and refusing unknown names without unloading anything.

#include <gmock/gmock.h>

#include "platform/log.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Registers scene builders by name, asks for loads and runs frames to see when the exchange
// happens. LoadSceneAsync returns a load object at once; a later frame, after its LateUpdate
// calls, destroys the old roots that are not kept and then runs the builder. Recorder components
// write their calls to the fixture's journal, which shows the order, while the load object, the
// root names and the active scene name show the result.
class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    for (std::string scene : {"MainMenuScene", "TestGameScene"}) {
      // The builder runs during a later frame, when the loop variable is gone, so scene is
      // captured by value.
      engine.Scenes().Register(scene, [this, scene](Engine& e) {
        GameObject& root = e.CreateObject(scene + "Root");
        root.AddComponent<Recorder>(journal, scene);
        e.CreateObject("child", &root).AddComponent<Recorder>(journal, scene + "Child");
      });
    }
  }

  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (const GameObject* root : engine.Roots()) names.push_back(root->Name());
    return names;
  }
};

TEST_F(SceneTest, LoadReplacesTheSceneOnALaterFrameAndKeepsSurvivors) {
  engine.Scenes().LoadSceneAsync("MainMenuScene");
  // The first frame loads the menu at its end; the second lets its components start, so no Start
  // entry of theirs shows up later.
  engine.RunFrames(2);
  GameObject& services = engine.CreateObject("services");
  services.AddComponent<Recorder>(journal, "services");
  GameObject& cover = engine.CreateObject("cover", &services);
  engine.DontDestroyOnLoad(cover);  // keeps its top-level ancestor
  Handle<GameObject> menuRoot = engine.Find("MainMenuSceneRoot")->handle();
  engine.RunFrames(1);
  journal.clear();

  std::shared_ptr<SceneLoad> load = engine.Scenes().LoadSceneAsync("TestGameScene");
  bool completed = false;
  load->OnCompleted([&] { completed = true; });
  EXPECT_FALSE(load->IsDone()) << "nothing happens inside the call";
  EXPECT_TRUE(menuRoot);

  engine.RunFrames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Succeeded());
  EXPECT_TRUE(completed);
  EXPECT_FALSE(menuRoot);
  // Naming cover has kept its root, services, which now comes first because the older menu root is
  // gone.
  EXPECT_THAT(RootNames(), ElementsAre("services", "TestGameSceneRoot"));
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "TestGameScene");
  // The old scene still gets a whole frame of updates before it is destroyed. The new one is only
  // woken in this frame; its Start calls wait for the next.
  EXPECT_THAT(journal, ElementsAre("MainMenuScene.Update", "MainMenuSceneChild.Update", "services.Update",
                                   "MainMenuScene.LateUpdate", "MainMenuSceneChild.LateUpdate",
                                   "services.LateUpdate",                                      //
                                   "MainMenuScene.OnDestroy", "MainMenuSceneChild.OnDestroy",  //
                                   "TestGameScene.Awake", "TestGameSceneChild.Awake"));

  journal.clear();
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("TestGameScene.Start", "TestGameSceneChild.Start", "services.Update",
                                   "TestGameScene.Update", "TestGameSceneChild.Update", "services.LateUpdate",
                                   "TestGameScene.LateUpdate", "TestGameSceneChild.LateUpdate"));
}

TEST_F(SceneTest, RequestMadeDuringAFrameRunsAtTheEndOfTheNextOne) {
  class Loader : public Component {
   public:
    std::shared_ptr<SceneLoad> load;
    void Update() override {
      if (!load) load = engine().Scenes().LoadSceneAsync("TestGameScene");
    }
  };
  GameObject& keeper = engine.CreateObject("keeper");
  // The load would otherwise destroy keeper, and with it the loader that is read after the last
  // frame.
  engine.DontDestroyOnLoad(keeper);
  auto& loader = keeper.AddComponent<Loader>();
  engine.RunFrames(1);
  ASSERT_TRUE(loader.load);
  // A request made between frames is served by the very next frame; one made inside a frame is not
  // served at the end of that same frame.
  EXPECT_FALSE(loader.load->IsDone());
  EXPECT_TRUE(engine.Scenes().IsLoading());
  engine.RunFrames(1);
  EXPECT_TRUE(loader.load->IsDone());
  EXPECT_FALSE(engine.Scenes().IsLoading());
}

TEST_F(SceneTest, TwoRequestsRunOnePerFrameInOrder) {
  auto first = engine.Scenes().LoadSceneAsync("MainMenuScene");
  auto second = engine.Scenes().LoadSceneAsync("TestGameScene");
  engine.RunFrames(1);
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  engine.RunFrames(1);
  EXPECT_TRUE(second->IsDone());
  // The second load has replaced the first scene, not added to it.
  EXPECT_THAT(RootNames(), ElementsAre("TestGameSceneRoot"));
}

TEST_F(SceneTest, UnknownSceneFailsAndLeavesTheCurrentSceneStanding) {
  engine.Scenes().LoadSceneAsync("MainMenuScene");
  engine.RunFrames(1);
  // Capture begins before the request, so the message is caught whether the call or the frame logs
  // it.
  LogCapture log;
  auto load = engine.Scenes().LoadSceneAsync("NoSuchScene");
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains("NoSuchScene"));
  // A failed load still counts as done; Succeeded tells the outcomes apart.
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Succeeded());
  EXPECT_THAT(RootNames(), ElementsAre("MainMenuSceneRoot"));
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MainMenuScene");
}

TEST_F(SceneTest, SequencesOfUnloadedObjectsNeverResume) {
  class Waiter : public Component {
   public:
    bool resumed = false;
    void Start() override { StartSequence(Run()); }
    Task Run() {
      co_await Wait(1.0);
      // Writes to the component, so a resume after the unload would touch freed memory.
      resumed = true;
    }
  };
  engine.Scenes().Register("Waiting", [](Engine& e) { e.CreateObject("w").AddComponent<Waiter>(); });
  engine.Scenes().LoadSceneAsync("Waiting");
  // The scene loads at the end of the first frame and Start begins the sequence in the second, so
  // the third is well inside its one-second wait.
  engine.RunFrames(3);
  ASSERT_EQ(engine.Sequences().RunningCount(), 1u);
  engine.Scenes().LoadSceneAsync("MainMenuScene");
  engine.RunFrames(1);
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
  // Runs past the time the wait was due, which gives a leftover sequence the chance to resume.
  engine.RunFor(2.0);
}

}  // namespace
}  // namespace zr::testing
