// How long a front-end may sleep (Engine::MicrosUntilNextWork), and how
// posted work wakes it.

#include <gmock/gmock.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/engine/animator.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/particle_burst.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

// Checks what Engine::MicrosUntilNextWork reports: nullopt when nothing is scheduled, 0 when the
// very next frame is needed, otherwise the real time until the nearest timed wait ends. Waiter
// wraps each kind of wait in a coroutine that a test starts as a sequence. The fixture steps the
// engine once after adding it, because a component still waiting for its start would itself make
// the answer 0. The last test leaves the engine out and posts to a MainThreadQueue from a second
// thread.
class Waiter : public Component {
 public:
  Task WaitGame(double seconds) { co_await Wait(seconds); }
  Task WaitReal(double seconds) { co_await WaitRealtime(seconds); }
  Task WaitFrame() { co_await NextFrame(); }
  // The condition reads the caller's bool by reference on later frames, so that bool must outlive
  // the wait.
  Task WaitFlag(bool& flag) { co_await WaitUntil([&flag] { return flag; }); }
};

class IdleQueryTest : public EngineTest {
 protected:
  // A started waiter with nothing scheduled yet.
  Waiter& AWaiter() {
    Waiter& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
    engine.Step();
    return waiter;
  }
};

TEST_F(IdleQueryTest, NothingScheduledMeansNoWakeUp) {
  engine.CreateObject("still");
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
}

TEST_F(IdleQueryTest, AComponentWaitingForItsStartNeedsTheNextFrame) {
  engine.Step();
  GameObject& object = engine.CreateObject("new");
  object.AddComponent<Waiter>();
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
  // One waiting under an inactive object needs nothing until it is shown.
  GameObject& hidden = engine.CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Waiter>();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
}

TEST_F(IdleQueryTest, TimedWaitsGiveTheirRemainingRealTime) {
  Waiter& waiter = AWaiter();
  waiter.StartSequence(waiter.WaitGame(2.0));
  waiter.StartSequence(waiter.WaitReal(0.5));
  // The nearer of the two waits decides: 0.5 s against 2.0 s gives 500,000.
  EXPECT_EQ(engine.MicrosUntilNextWork(), 500'000);
  engine.RunFor(0.6);  // the real-time wait is over; 1.4 s of game time left
  std::optional<std::int64_t> left = engine.MicrosUntilNextWork();
  ASSERT_TRUE(left.has_value());
  // Worked out from the engine's clock, so it holds wherever the last frame landed: at 600,000 the
  // game wait has 1,400,000 left. Subtracting the whole clock relies on the wait having begun at
  // time 0.
  EXPECT_NEAR(static_cast<double>(*left), 2'000'000.0 - static_cast<double>(engine.TimeMicros()), 1.0);
}

TEST_F(IdleQueryTest, TheTimeScaleStretchesGameWaitsAndZeroStopsThem) {
  Waiter& waiter = AWaiter();
  waiter.StartSequence(waiter.WaitGame(1.0));
  engine.SetTimeScale(0.5);
  // The scale changed after the wait began, yet the answer follows it: 1.0 s of game time at half
  // speed takes 2 s of real time.
  EXPECT_EQ(engine.MicrosUntilNextWork(), 2'000'000);
  engine.SetTimeScale(0);
  // With game time standing still the wait can never end, so there is no moment to wake for.
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
}

TEST_F(IdleQueryTest, FrameAndConditionWaitsNeedEveryFrame) {
  Waiter& waiter = AWaiter();
  bool flag = false;
  waiter.StartSequence(waiter.WaitFlag(flag));
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  // Nothing tells the engine that the flag changed; it finds out by testing the condition in a
  // frame, which is why such a wait asks for every frame.
  flag = true;
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
  waiter.StartSequence(waiter.WaitFrame());
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
}

TEST_F(IdleQueryTest, MovingThingsNeedEveryFrameUntilTheyStop) {
  engine.Step();
  GameObject& box = engine.CreateObject("box");
  engine.Step();
  engine.Tweens().Play(MoveTo(box.rectTransform(), {100, 0}, 0.2));
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.RunFor(0.3);
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);

  auto& animator = box.AddComponent<Animator>();
  animator.AddTrigger("pop", AnimationClip{0.2, [](float) {}, {}});
  engine.Step();
  // An animator with no clip playing costs no frames; only the trigger below starts one.
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
  animator.SetTrigger("pop");
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.RunFor(0.3);
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);

  engine.CreateObject("burst").AddComponent<ParticleBurst>(8, 0.2);
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.RunFor(0.3);  // the burst destroys its object
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
}

TEST_F(IdleQueryTest, PostedWorkAndSceneLoadsNeedTheNextFrame) {
  engine.Scenes().Register("Next", [](Engine&) {});
  engine.Step();
  engine.MainThread().Post([] {});
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
  engine.Scenes().LoadSceneAsync("Next");
  EXPECT_EQ(engine.MicrosUntilNextWork(), 0);
  engine.Step();
  EXPECT_EQ(engine.MicrosUntilNextWork(), std::nullopt);
}

}  // namespace
}  // namespace zr::testing

namespace zr::testing {
namespace {

// A sleeping front-end is woken by work posted from another thread, and the
// work is already queued when the hook runs, so the woken frame finds it.
TEST(MainThreadQueueWake, PostFromAnotherThreadCallsTheHookAfterQueueing) {
  MainThreadQueue queue;
  // The hook writes these on the worker thread while the test reads them on its own, hence the
  // atomics.
  std::atomic<int> wakes{0};
  std::atomic<bool> queuedWhenWoken{false};
  queue.SetWakeHook([&] {
    queuedWhenWoken = !queue.Empty();
    ++wakes;
  });
  std::thread worker([&] { queue.Post([] {}); });
  worker.join();
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_TRUE(queuedWhenWoken.load());

  queue.SetWakeHook({});
  queue.Post([] {});
  EXPECT_EQ(wakes.load(), 1) << "a removed hook is not called";
  // Neither post has been drained so far, and removing the hook does not stop work from being
  // queued.
  EXPECT_EQ(queue.Drain(), 2u);
}

}  // namespace
}  // namespace zr::testing
