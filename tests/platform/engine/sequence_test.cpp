// Timed sequences: the frame each wait resumes on, time scale, and never
// resuming after the owner is gone or the sequence is stopped.

#include <gmock/gmock.h>

#include <memory>

#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  // The flag belongs to the test, which reads it after the frame is gone, so it must outlive the
  // coroutine. Destroying a suspended coroutine also runs the destructors of its live locals, so
  // the guard reports a normal end and a teardown in mid-wait alike.
  explicit FrameGuard(bool& destroyed) : _destroyed(destroyed) {}
  ~FrameGuard() { _destroyed = true; }
  bool& _destroyed;
};

// Owns sequences for the tests; journal entries carry the frame index.
class Runner : public Component {
 public:
  explicit Runner(std::vector<std::string>& journal) : _journal(journal) {}

  // The index is -1 before the first frame and keeps the last frame's value between frames, so a
  // note made after one frame reads @0.
  void Note(const std::string& what) {
    _journal.push_back(what + "@" + std::to_string(engine().FrameCount()));
  }
  void Update() override {
    if (noteUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (noteUpdates) Note("LateUpdate");
  }

  Task WaitThenNote(double seconds) {
    co_await Wait(seconds);
    Note("waited");
  }
  Task RealtimeThenNote(double seconds) {
    co_await WaitRealtime(seconds);
    Note("real");
  }
  Task GuardedWait(bool& destroyed, double seconds) {
    FrameGuard guard(destroyed);
    co_await Wait(seconds);
    Note("resumed");
  }
  // Awaited by Outer, it has a coroutine frame and a guard of its own; the two flags show whether
  // both frames are freed.
  Task Inner(bool& destroyed) {
    FrameGuard guard(destroyed);
    co_await Wait(0.1);
    Note("inner");
  }
  Task Outer(bool& innerDestroyed, bool& outerDestroyed) {
    FrameGuard guard(outerDestroyed);
    Note("outer-begin");
    co_await Inner(innerDestroyed);
    Note("outer-end");
  }
  // NextFrame resumes between Update and LateUpdate, EndOfFrame after LateUpdate. The second
  // EndOfFrame is asked for during that last phase and so waits for the following frame's.
  Task FrameSteps() {
    Note("begin");
    co_await NextFrame();
    Note("next");
    co_await EndOfFrame();
    Note("end");
    co_await EndOfFrame();
    Note("end-again");
  }
  Task Until(const bool& flag) {
    // Captured by reference, so a change made by the test is seen at the next check; the flag has
    // to live as long as the wait.
    co_await WaitUntil([&flag] { return flag; });
    Note("until");
  }
  Task StopsItself(bool& destroyed) {
    FrameGuard guard(destroyed);
    // A running coroutine cannot be destroyed, so the stop takes effect at the next wait: the
    // frame is torn down there and the last note is never made.
    StopAllSequences();
    co_await NextFrame();
    Note("after-stop");
  }

  bool noteUpdates = false;

 private:
  std::vector<std::string>& _journal;
};

class SequenceTest : public EngineTest {
 protected:
  // Built by a member initializer, after the base class has set up engine and journal and before
  // the first frame.
  Runner& runner = engine.CreateObject("runner").AddComponent<Runner>(journal);
};

// One row of the table; expectedFrame counts from frame 0, in which the wait starts.
struct WaitCase {
  int fps;
  float timeScale;
  double seconds;
  std::int64_t expectedFrame;
};

// Stands apart from EngineTest because the frame rate differs between rows, so the test builds its
// own clock and engine.
class WaitFrameTest : public ::testing::TestWithParam<WaitCase> {};

// A Wait started in frame 0 resumes on the first later frame whose game time
// reaches start + seconds, computed in whole microseconds.
TEST_P(WaitFrameTest, ResumesOnTheFirstFrameThatReachesTheDueTime) {
  const WaitCase& c = GetParam();
  VirtualFrameClock clock(c.fps);
  Engine engine(clock);
  std::vector<std::string> journal;
  auto& runner = engine.CreateObject("runner").AddComponent<Runner>(journal);
  engine.SetTimeScale(c.timeScale);
  // Enters frame 0, so the wait starts at game time 0.
  engine.RunFrames(1);
  runner.StartSequence(runner.WaitThenNote(c.seconds));
  // The five extra frames would expose a second resume.
  engine.RunFrames(static_cast<int>(c.expectedFrame) + 5);
  std::string expected = "waited@" + std::to_string(c.expectedFrame);
  ASSERT_EQ(journal.size(), 1u) << "fps " << c.fps << ", " << c.seconds << " s: expected one resume";
  EXPECT_EQ(journal[0], expected) << "fps " << c.fps << ", scale " << c.timeScale << ", " << c.seconds
                                  << " s: expected " << expected << ", got " << journal[0];
}

// At 30 fps frame 13 comes at 433'329, the first to reach 400'000. At scale 0.5 a 100 fps frame
// adds 5'000 instead of 10'000, so 400'000 takes 80 frames. The 0.005 wait is shorter than a frame
// and ends at frame 1.
INSTANTIATE_TEST_SUITE_P(Table, WaitFrameTest,
                         ::testing::Values(WaitCase{60, 1, 0.4, 24},   // 24 * 16'667 = 400'008
                                           WaitCase{60, 1, 1.0, 60},   // 60 * 16'667 = 1'000'020
                                           WaitCase{60, 1, 0.0, 1},    // at least one frame
                                           WaitCase{60, 1, 1.0 / 60, 1},
                                           WaitCase{100, 1, 0.4, 40},  // exact multiples land exactly
                                           WaitCase{100, 1, 0.25, 25},
                                           WaitCase{100, 1, 0.005, 1},
                                           WaitCase{30, 1, 0.4, 13},   // 12 * 33'333 = 399'996 falls short
                                           WaitCase{100, 0.5f, 0.4, 80}));

TEST_F(SequenceTest, WaitStartedBetweenFramesCountsFromTheLastFrameTime) {
  // At 100 fps a frame is exactly 10'000 microseconds, so 0.4 s is 40 frames without rounding.
  VirtualFrameClock fast(100);
  Engine e(fast);
  std::vector<std::string> log;
  auto& r = e.CreateObject("r").AddComponent<Runner>(log);
  r.StartSequence(r.WaitThenNote(0.4));  // before the first frame: game time 0
  e.RunFrames(50);
  EXPECT_THAT(log, ElementsAre("waited@40"));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealtimeWaits) {
  VirtualFrameClock fast(100);
  Engine e(fast);
  std::vector<std::string> log;
  auto& r = e.CreateObject("r").AddComponent<Runner>(log);
  e.RunFrames(1);
  r.StartSequence(r.WaitThenNote(0.5));
  r.StartSequence(r.RealtimeThenNote(0.5));
  e.RunFrames(20);  // frames 1..20: game time 0.2 s
  e.SetTimeScale(0);
  e.RunFrames(100);  // frames 21..120: game time stays 0.2 s
  // Both waits began at frame 0 with 0.5 s to go. Frame 50 falls in the frozen stretch, so only
  // the real-time one has ended.
  EXPECT_THAT(log, ElementsAre("real@50"));
  EXPECT_DOUBLE_EQ(e.Time(), 0.2);
  e.SetTimeScale(1);
  e.RunFrames(40);  // 0.3 s more from frame 121: due at frame 150
  EXPECT_THAT(log, ElementsAre("real@50", "waited@150"));
}

TEST_F(SequenceTest, FrameWaitsResumeInTheirPhases) {
  runner.noteUpdates = true;
  engine.RunFrames(1);
  journal.clear();
  runner.StartSequence(runner.FrameSteps());  // between frames 0 and 1
  engine.RunFrames(3);
  // The entry begin@0 shows that StartSequence runs the body at once, up to its first wait.
  EXPECT_THAT(journal, ElementsAre("begin@0",                                          //
                                   "Update@1", "next@1", "LateUpdate@1", "end@1",      //
                                   "Update@2", "LateUpdate@2", "end-again@2",          //
                                   "Update@3", "LateUpdate@3"));
}

TEST_F(SequenceTest, WaitsBegunDuringUpdateNeverResumeInThatFrame) {
  class StartsInUpdate : public Runner {
   public:
    using Runner::Runner;
    void Update() override {
      if (engine().FrameCount() != 3) return;
      StartSequence(Steps());
      StartSequence(WaitThenNote(0));
    }
    Task Steps() {
      co_await EndOfFrame();
      Note("end");
      co_await NextFrame();
      Note("next");
    }
  };
  engine.CreateObject("o").AddComponent<StartsInUpdate>(journal);
  engine.RunFrames(6);
  // The end of frame 3 is still ahead when Update runs, so EndOfFrame resumes in that frame;
  // NextFrame and a wait of 0 go on to frame 4.
  EXPECT_THAT(journal, ElementsAre("end@3", "next@4", "waited@4")) << "resumed in start order";
}

TEST_F(SequenceTest, WaitUntilContinuesAtOnceOrOnTheFrameTheConditionHolds) {
  bool flag = true;
  runner.StartSequence(runner.Until(flag));
  // The condition already holds, so the body runs to its end inside StartSequence, before any
  // frame.
  EXPECT_THAT(journal, ElementsAre("until@-1"));

  flag = false;
  runner.StartSequence(runner.Until(flag));
  // Frames 0 to 4 find the flag false; it is then set in time for frame 5.
  engine.RunFrames(5);
  flag = true;
  engine.RunFrames(1);
  EXPECT_THAT(journal, ElementsAre("until@-1", "until@5"));
}

TEST_F(SequenceTest, OwnerDestroyedMidWaitNeverResumesAndItsFrameIsFreed) {
  bool destroyed = false;
  engine.RunFrames(1);
  runner.StartSequence(runner.GuardedWait(destroyed, 1.0));
  engine.RunFrames(10);
  Destroy(runner.gameObject());
  EXPECT_FALSE(destroyed) << "the frame lives until the deferred destruction";
  // Passes frame 60, where the wait would have been due.
  engine.RunFor(2.0);
  EXPECT_TRUE(destroyed);
  EXPECT_THAT(journal, ::testing::IsEmpty());
}

TEST_F(SequenceTest, OwnerMarkedInTheFrameItsWaitEndsDoesNotResume) {
  // Due at frame 60; the owner is marked during frame 60's Update.
  class Marker : public Component {
   public:
    GameObject* target = nullptr;
    std::int64_t atFrame = 0;
    void Update() override {
      // Update comes before waits resume, so the mark is already in place when this frame's due
      // sequences are handled.
      if (target != nullptr && engine().FrameCount() == atFrame) Destroy(*target);
    }
  };
  auto& marker = engine.CreateObject("marker").AddComponent<Marker>();
  bool destroyed = false;
  engine.RunFrames(1);
  runner.StartSequence(runner.GuardedWait(destroyed, 1.0));
  marker.target = &runner.gameObject();
  marker.atFrame = 60;
  engine.RunFrames(70);
  EXPECT_TRUE(destroyed);
  EXPECT_THAT(journal, ::testing::IsEmpty());
}

TEST_F(SequenceTest, NestedTaskRunsToItsEndThenTheOuterGoesOn) {
  bool innerDestroyed = false;
  bool outerDestroyed = false;
  engine.RunFrames(1);
  runner.StartSequence(runner.Outer(innerDestroyed, outerDestroyed));
  engine.RunFor(0.5);
  // Six frames of 16'667 make 100'002, which reaches 0.1 s. The outer goes on in the same frame as
  // the inner ends.
  EXPECT_THAT(journal, ElementsAre("outer-begin@0", "inner@6", "outer-end@6"));
  EXPECT_TRUE(innerDestroyed);
  EXPECT_TRUE(outerDestroyed);
}

TEST_F(SequenceTest, DestroyingTheOwnerDuringANestedWaitFreesBothFrames) {
  bool innerDestroyed = false;
  bool outerDestroyed = false;
  runner.StartSequence(runner.Outer(innerDestroyed, outerDestroyed));
  // Frames 0 and 1 bring game time to about 0.017 s, so Inner is still in its 0.1 s wait.
  engine.RunFrames(2);
  Destroy(runner.gameObject());
  engine.RunFor(1.0);
  EXPECT_TRUE(innerDestroyed);
  EXPECT_TRUE(outerDestroyed);
  EXPECT_THAT(journal, ElementsAre("outer-begin@-1"));
}

TEST_F(SequenceTest, StoppedSequencesNeverResume) {
  bool destroyed = false;
  SequenceHandle stopped = runner.StartSequence(runner.GuardedWait(destroyed, 0.1));
  SequenceHandle kept = runner.StartSequence(runner.WaitThenNote(0.1));
  EXPECT_TRUE(runner.IsSequenceRunning(stopped));
  runner.StopSequence(stopped);
  // StopSequence frees the coroutine frame inside the call, while destroying the owner frees it at
  // the end of an engine frame.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(runner.IsSequenceRunning(stopped));
  engine.RunFor(0.5);
  EXPECT_THAT(journal, ElementsAre("waited@6"));
  EXPECT_FALSE(runner.IsSequenceRunning(kept)) << "a finished sequence is no longer running";
}

TEST_F(SequenceTest, SequenceThatStopsItselfIsTornDownAtItsWait) {
  bool destroyed = false;
  runner.StartSequence(runner.StopsItself(destroyed));
  // StartSequence has run the body as far as its first wait, so the teardown is over when it
  // returns.
  EXPECT_TRUE(destroyed);
  engine.RunFrames(3);
  EXPECT_THAT(journal, ::testing::IsEmpty());
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, SequenceStartedFromOnDestroyIsRefused) {
  class StartsOnDestroy : public Runner {
   public:
    // The handle is stored outside the component, which is freed before the test reads the result.
    StartsOnDestroy(std::vector<std::string>& journal, SequenceHandle& late) : Runner(journal), _late(late) {}
    void OnDestroy() override { _late = StartSequence(WaitThenNote(0)); }
    SequenceHandle& _late;
  };
  // Starts out non-empty, so an empty handle afterwards proves that OnDestroy ran and got nothing
  // back.
  SequenceHandle late{99};
  auto& doomed = engine.CreateObject("doomed").AddComponent<StartsOnDestroy>(journal, late);
  Destroy(doomed.gameObject());
  engine.RunFrames(1);
  EXPECT_FALSE(late);
  EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
  engine.RunFrames(3);  // an accepted sequence would now touch its freed owner
  EXPECT_THAT(journal, ::testing::IsEmpty());
}

TEST_F(SequenceTest, InvokeCallsOnceAfterTheDelayUnlessTheOwnerIsGone) {
  engine.RunFrames(1);
  runner.Invoke([this] { runner.Note("invoked"); }, 0.5);
  auto& doomed = engine.CreateObject("doomed").AddComponent<Runner>(journal);
  doomed.Invoke([&] { journal.push_back("must not run"); }, 0.5);
  Destroy(doomed.gameObject());
  engine.RunFor(1.0);
  // 30 * 16'667 = 500'010 is the first frame time to reach 0.5 s. The other callback has the same
  // delay, but its owner was marked before it could fall due.
  EXPECT_THAT(journal, ElementsAre("invoked@30"));
}

}  // namespace
}  // namespace zr::testing
