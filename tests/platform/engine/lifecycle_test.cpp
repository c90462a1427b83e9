// Order of Awake, Start, Update, LateUpdate and OnDestroy across scene
// builds, activation and destruction.

#include <gmock/gmock.h>

#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins down when the engine calls each component hook. Recorders append entries such as "a.Start"
// to a journal, which a test compares after running a set number of frames. A frame runs posted
// work, then Start, Update and LateUpdate, each for all components before the next phase, and ends
// with scene loads and the freeing of destroyed objects; Awake comes earlier, inside AddComponent.
// Two tests build an Engine of their own in an inner scope so that they can watch its shutdown.
class LifecycleTest : public EngineTest {};

// A component that, when it starts, adds a sibling component and a child.
class Spawner : public Recorder {
 public:
  using Recorder::Recorder;
  void Start() override {
    Recorder::Start();
    gameObject().AddComponent<Recorder>(_spawnedJournal, "spawned");
  }
  // A journal apart from the spawner's own, so each component's order is checked without fixing
  // how the two interleave.
  std::vector<std::string> _spawnedJournal;
};

TEST_F(LifecycleTest, EveryStartOfASceneBuildRunsAfterEveryAwakeOfIt) {
  engine.Scenes().Register("Board", [this](Engine& e) {
    GameObject& root = e.CreateObject("root");
    root.AddComponent<Recorder>(journal, "a");
    GameObject& child = e.CreateObject("child", &root);
    child.AddComponent<Recorder>(journal, "b");
  });
  engine.Scenes().LoadSceneAsync("Board");
  engine.RunFrames(1);  // the load happens at the end of this frame
  // The build runs after this frame's Start phase has passed, so both components are awake but
  // neither has started.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "b.Awake"));

  journal.clear();
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeRunsInsideAddComponent) {
  GameObject& object = engine.CreateObject("o");
  object.AddComponent<Recorder>(journal, "a");
  EXPECT_THAT(journal, ElementsAre("a.Awake"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesOnTheNextFrame) {
  class AddsOnUpdate : public Component {
   public:
    explicit AddsOnUpdate(std::vector<std::string>& journal) : _journal(journal) {}
    void Update() override {
      // The flag limits this to one component; without it every frame would add another and the
      // journal would keep growing.
      if (!_done) gameObject().AddComponent<Recorder>(_journal, "late");
      _done = true;
    }
    std::vector<std::string>& _journal;
    bool _done = false;
  };
  engine.CreateObject("o").AddComponent<AddsOnUpdate>(journal);
  engine.RunFrames(1);
  // The Start phase was already over when Update added the component, so it also gets no
  // LateUpdate in this frame: a component that has not started is left out of both.
  EXPECT_THAT(journal, ElementsAre("late.Awake"));
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsInTheSamePhase) {
  auto& spawner = engine.CreateObject("o").AddComponent<Spawner>(journal, "spawner");
  engine.RunFrames(1);
  // The Start phase also picks up components added while it runs, so the spawned one goes through
  // a full first frame alongside its spawner.
  EXPECT_THAT(journal, ElementsAre("spawner.Awake", "spawner.Start", "spawner.Update", "spawner.LateUpdate"));
  EXPECT_THAT(spawner._spawnedJournal,
              ElementsAre("spawned.Awake", "spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForStartAndSkipsUpdatesUntilActivated) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  child.AddComponent<Recorder>(journal, "c");
  parent.SetActive(false);
  engine.RunFrames(3);
  // Awake ran when the component was added, before the parent was switched off. The child's own
  // flag is still on; the parent's alone holds it back.
  EXPECT_THAT(journal, ElementsAre("c.Awake"));
  EXPECT_FALSE(child.IsActiveInHierarchy());

  parent.SetActive(true);
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.Start", "c.Update", "c.LateUpdate"));

  journal.clear();
  child.SetActive(false);
  engine.RunFrames(2);
  // An object that has already started stops updating as well, here through its own flag.
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LifecycleTest, DestroyDefersOnDestroyToTheEndOfTheFrameAndStopsUpdates) {
  class DestroysOther : public Component {
   public:
    GameObject* victim = nullptr;
    void Update() override {
      if (victim != nullptr) Destroy(*victim);
      // Cleared so that the next Update does not touch an object that has been freed by then.
      victim = nullptr;
    }
  };
  auto& killer = engine.CreateObject("killer").AddComponent<DestroysOther>();
  GameObject& victim = engine.CreateObject("victim");
  victim.AddComponent<Recorder>(journal, "v");
  GameObject& child = engine.CreateObject("child", &victim);
  child.AddComponent<Recorder>(journal, "vc");
  // A first full frame gets every Start out of the way, so the next one shows only what
  // destruction changes.
  engine.RunFrames(1);
  journal.clear();

  killer.victim = &victim;
  engine.RunFrames(1);
  // The killer updates first (it started first), so neither victim updates
  // again; both get OnDestroy at the end of that frame, parent first.
  EXPECT_THAT(journal, ElementsAre("v.OnDestroy", "vc.OnDestroy"));
  EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  GameObject& object = engine.CreateObject("o");
  object.AddComponent<Recorder>(journal, "a");
  Destroy(object);
  engine.RunFrames(2);
  // OnDestroy is paired with Awake, not with Start: an object that never started still gets it.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnDestroy"));
}

TEST_F(LifecycleTest, ChildMarkedInsideItsParentsOnDestroyStillGetsOnDestroy) {
  class ClearsChildren : public Component {
   public:
    // By the time this marks the child, the parent is already being destroyed, and the child must
    // still get its call exactly once.
    void OnDestroy() override { DestroyChildren(gameObject()); }
  };
  GameObject& parent = engine.CreateObject("parent");
  parent.AddComponent<ClearsChildren>();
  GameObject& child = engine.CreateObject("child", &parent);
  child.AddComponent<Recorder>(journal, "child");
  Destroy(parent);
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnDestroy"));
}

TEST_F(LifecycleTest, ChildMarkedOnItsOwnJustBeforeItsParentIsFreedStillGetsOnDestroy) {
  // The first object's OnDestroy marks the child of the second, which is
  // freed in the same batch.
  class DestroysOnDestroy : public Component {
   public:
    GameObject* victim = nullptr;
    void OnDestroy() override { Destroy(*victim); }
  };
  GameObject& first = engine.CreateObject("first");
  GameObject& second = engine.CreateObject("second");
  GameObject& child = engine.CreateObject("child", &second);
  child.AddComponent<Recorder>(journal, "child");
  first.AddComponent<DestroysOnDestroy>().victim = &child;
  Destroy(first);
  // The order of the two calls matters: the first object's OnDestroy has to mark the child before
  // the second object, which owns it, is freed.
  Destroy(second);
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnDestroy"));
}

TEST_F(LifecycleTest, EngineShutdownRunsOnDestroyOfEveryObject) {
  std::vector<std::string> shutdown;
  {
    // Declared before the engine and so destroyed after it; the journal is outside the scope so
    // that it can be read once both are gone.
    VirtualFrameClock localClock;
    Engine local(localClock);
    GameObject& root = local.CreateObject("root");
    root.AddComponent<Recorder>(shutdown, "root");
    local.CreateObject("child", &root).AddComponent<Recorder>(shutdown, "child");
    local.RunFrames(1);
    // Drops the entries of the first frame, leaving only what the engine's destructor causes.
    shutdown.clear();
  }
  EXPECT_THAT(shutdown, ElementsAre("root.OnDestroy", "child.OnDestroy"));
}

// A program shuts its objects down while the backends they use still exist;
// the engine's own destruction afterwards finds nothing left to destroy.
TEST_F(LifecycleTest, DestroyingAllObjectsEarlyRunsEachOnDestroyOnce) {
  std::vector<std::string> shutdown;
  {
    VirtualFrameClock localClock;
    Engine local(localClock);
    GameObject& kept = local.CreateObject("kept");
    // Being kept across scene loads does not spare an object from DestroyAllObjects, as the
    // expected list shows.
    local.DontDestroyOnLoad(kept);
    kept.AddComponent<Recorder>(shutdown, "kept");
    local.CreateObject("scene").AddComponent<Recorder>(shutdown, "scene");
    local.RunFrames(1);
    shutdown.clear();
    local.DestroyAllObjects();
    EXPECT_THAT(shutdown, ElementsAre("kept.OnDestroy", "scene.OnDestroy"));
    EXPECT_THAT(local.Roots(), IsEmpty());
    // Emptied again so that anything written when the engine goes would be a second OnDestroy.
    shutdown.clear();
  }
  EXPECT_THAT(shutdown, IsEmpty());
}

TEST_F(LifecycleTest, MainThreadQueueIsDrainedBeforeUpdates) {
  engine.CreateObject("o").AddComponent<Recorder>(journal, "a");
  engine.MainThread().Post([this] { journal.push_back("posted"); });
  engine.RunFrames(1);
  // The posted work runs ahead of Start as well as Update; only Awake precedes it, having run in
  // AddComponent before the frame.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "posted", "a.Start", "a.Update", "a.LateUpdate"));
}

}  // namespace
}  // namespace zr::testing
