// Tweens: sequence and join timing to the frame, start values read when a
// group begins, completion once, and killing with the target.

#include <gmock/gmock.h>

#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

// Plays tweens on one carrier object, runs to chosen frames and compares its scale and position
// with values interpolated by hand. SetUp fixes 100 frames per second and enters frame 0, so frame
// n stands at n / 100 seconds as long as the time scale is 1 and no delay is added. Completion
// callbacks push the current frame to completions, so the list shows both when and how often a
// tween completes.
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    clock.SetFramesPerSecond(100);
    engine.RunFrames(1);  // frame 0, game time 0
  }

  // The carrier's flight: grow to 1.2 over 1 s, then move and shrink
  // together over 1 s.
  TweenHandle PlayFlight() {
    RectTransform& rect = carrier.rectTransform();
    TweenSequence flight;
    // Append opens a new group after the last one; Join puts its tween into the group just opened.
    flight.Append(ScaleTo(rect, {1.2f, 1.2f}, 1.0))
        .Append(MoveTo(rect, {100, -200}, 1.0))
        .Join(ScaleTo(rect, {0.8f, 0.8f}, 1.0))
        .OnComplete([this] {
          completions.push_back(engine.FrameCount());
          carrier.rectTransform().SetPosition({0, 0});  // jumps back, as a hand-over does
        });
    return engine.Tweens().Play(std::move(flight));
  }

  // Runs the difference, so the target must not lie behind the current frame.
  void RunToFrame(std::int64_t frame) { engine.RunFrames(static_cast<int>(frame - engine.FrameCount())); }

  static void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what << ": expected x " << expected.x << ", got " << actual.x;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what << ": expected y " << expected.y << ", got " << actual.y;
  }

  GameObject& carrier = engine.CreateObject("carrier");
  std::vector<std::int64_t> completions;
};

TEST_F(TweenTest, SequenceRunsGroupsOneAfterAnotherAndJoinedTweensTogether) {
  PlayFlight();
  struct Point {
    std::int64_t frame;
    Vec2 scale;
    Vec2 position;
  };
  const Point points[] = {
      {50, {1.1f, 1.1f}, {0, 0}},       // half way through the growth
      {100, {1.2f, 1.2f}, {0, 0}},      // growth ends exactly; the move starts from here
      {150, {1.0f, 1.0f}, {50, -100}},  // both joined tweens half way
      {199, {0.804f, 0.804f}, {99, -198}},
  };
  // The points are in rising order because frames only run forwards. At 199 the second group is
  // 0.99 s in: 1.2 - 0.4 * 0.99 = 0.804.
  for (const Point& point : points) {
    RunToFrame(point.frame);
    SCOPED_TRACE("frame " + std::to_string(point.frame));
    ExpectNear(carrier.rectTransform().Scale(), point.scale, "scale");
    ExpectNear(carrier.rectTransform().Position(), point.position, "position");
  }
  EXPECT_TRUE(completions.empty());
  RunToFrame(200);
  EXPECT_THAT(completions, ::testing::ElementsAre(200));
  EXPECT_EQ(carrier.rectTransform().Scale(), (Vec2{0.8f, 0.8f})) << "exact target at the end";
  EXPECT_EQ(engine.Tweens().PlayingCount(), 0u);
  RunToFrame(260);
  EXPECT_THAT(completions, ::testing::ElementsAre(200)) << "completes once";
  EXPECT_EQ(carrier.rectTransform().Position(), (Vec2{0, 0})) << "nothing overwrites the jump back";
}

TEST_F(TweenTest, ALongFrameCrossingAGroupBoundaryStartsTheNextGroupFromTheExactEnd) {
  PlayFlight();
  clock.Delay(1'500'000);  // frame 1 comes at 1.51 s
  // One step has to finish the first group and carry the other 0.51 s into the second, so x is 100
  // * 0.51 = 51 and y is -200 * 0.51 = -102.
  engine.RunFrames(1);
  // Second group 0.51 s in, from scale 1.2 (the first group's exact end).
  ExpectNear(carrier.rectTransform().Scale(), {1.2f - 0.4f * 0.51f, 1.2f - 0.4f * 0.51f}, "scale");
  ExpectNear(carrier.rectTransform().Position(), {51, -102}, "position");
}

TEST_F(TweenTest, StartValuesAreReadWhenAGroupBeginsNotWhenItIsDescribed) {
  TweenSequence sequence;
  sequence.Append(MoveTo(carrier.rectTransform(), {100, 0}, 0.5)).Append(MoveTo(carrier.rectTransform(), {100, 100}, 0.5));
  engine.Tweens().Play(std::move(sequence));
  RunToFrame(75);
  // The second move starts at (100, 0). A start read when it was described would be (0, 0) and
  // give (50, 50) here.
  ExpectNear(carrier.rectTransform().Position(), {100, 50}, "second move half way from the first's end");
}

TEST_F(TweenTest, DestroyingTheTargetKillsTheTweenWithoutCompletion) {
  PlayFlight();
  // This is 0.2 s into the second group, with completion due at frame 200.
  RunToFrame(120);
  Destroy(carrier);
  engine.RunFor(3.0);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(engine.Tweens().PlayingCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereTheTweenIs) {
  TweenHandle flight = PlayFlight();
  RunToFrame(50);
  EXPECT_TRUE(engine.Tweens().IsPlaying(flight));
  engine.Tweens().Kill(flight);
  RunToFrame(300);
  EXPECT_FALSE(engine.Tweens().IsPlaying(flight));
  // The value reached at the kill stays; it is neither reset nor moved on to the target.
  ExpectNear(carrier.rectTransform().Scale(), {1.1f, 1.1f}, "scale");
  EXPECT_TRUE(completions.empty());

  // Starts at frame 300 and would complete at 500; this time it is stopped through its target,
  // without a handle.
  PlayFlight();
  RunToFrame(350);
  engine.Tweens().KillTweensOf(carrier);
  RunToFrame(600);
  EXPECT_TRUE(completions.empty());
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
  PlayFlight();
  RunToFrame(50);
  engine.SetTimeScale(0);
  RunToFrame(400);
  ExpectNear(carrier.rectTransform().Scale(), {1.1f, 1.1f}, "held");
  EXPECT_TRUE(completions.empty());
  engine.SetTimeScale(1);
  RunToFrame(550);
  // When time stopped 0.5 s had passed, so 1.5 s, or 150 frames, remain after frame 400.
  EXPECT_THAT(completions, ::testing::ElementsAre(550));
}

TEST_F(TweenTest, CompletionMayPlayTheNextTween) {
  // The callback plays a tween itself, so the engine has to accept a new one while finishing
  // another. The first ends at frame 10 and the second counts from there, which gives 20.
  engine.Tweens().Play(MoveTo(carrier.rectTransform(), {10, 0}, 0.1), [this] {
    engine.Tweens().Play(MoveTo(carrier.rectTransform(), {10, 10}, 0.1),
                         [this] { completions.push_back(engine.FrameCount()); });
  });
  RunToFrame(30);
  EXPECT_THAT(completions, ::testing::ElementsAre(20));
  EXPECT_EQ(carrier.rectTransform().Position(), (Vec2{10, 10}));
}

}  // namespace
}  // namespace zr::testing
