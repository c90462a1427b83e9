#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/vec2.h"

namespace zr {

class Engine;
class GameObject;
class RectTransform;

// How a tween's progress maps onto its value.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

// Eased progress for a linear progress t in [0, 1]; 0 and 1 map to themselves.
float ApplyEase(Ease ease, float t);

enum class TweenProperty { Position, Scale };

// One tween: move or scale one rectangle to a value over a duration of game
// time. The start value is read when the tween begins to run, not when it
// is described, so a tween appended after another starts where that one ended.
struct Tween {
  Handle<GameObject> target;
  TweenProperty property = TweenProperty::Position;
  Vec2 to;
  std::int64_t micros = 0;
  Ease ease = Ease::Linear;
};

// The local position (RectTransform::Position) or local scale.
Tween MoveTo(RectTransform& rect, Vec2 position, double seconds, Ease ease = Ease::Linear);
Tween ScaleTo(RectTransform& rect, Vec2 scale, double seconds, Ease ease = Ease::Linear);

// A timeline of tweens: each Append starts when everything before it has
// ended; each Join runs together with the most recent Append (a group lasts
// as long as its longest tween).
class TweenSequence {
 public:
  TweenSequence& Append(Tween tween);
  // Joining before any Append acts as Append.
  TweenSequence& Join(Tween tween);
  // Runs once, in the tween phase of the frame where the timeline ends,
  // after the final values are set. Never runs if the sequence is killed.
  TweenSequence& OnComplete(std::function<void()> action);
  std::int64_t DurationMicros() const;

 private:
  friend class Tweens;
  std::vector<std::vector<Tween>> _groups;
  std::function<void()> _onComplete;
};

struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Runs tweens on game time (the time scale applies; 0 holds them).
//
// Timing: a sequence played at game time t0 reaches its end in the tween
// phase of the first frame whose game time is >= t0 + its duration; there
// every value is set to its exact target and OnComplete runs. In the frames
// before, each running tween is set to from + (to - from) * ease(elapsed /
// duration), elapsed measured from the start of its group on the timeline.
//
// Killed with their target: a sequence whose target object is destroyed (or
// killed through KillTweensOf or Kill) stops where it is, without OnComplete.
class Tweens {
 public:
  explicit Tweens(Engine& engine);
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  ~Tweens();

  TweenHandle Play(TweenSequence sequence);
  TweenHandle Play(Tween tween, std::function<void()> onComplete = {});

  void Kill(TweenHandle handle);
  void KillTweensOf(const GameObject& target);
  bool IsPlaying(TweenHandle handle) const;
  std::size_t PlayingCount() const;

  // Phase 6 of a frame.
  void Advance();

 private:
  struct Running;
  void AdvanceOne(Running& running);

  Engine& _engine;
  std::vector<std::unique_ptr<Running>> _running;
  std::uint64_t _nextId = 1;
};

}  // namespace zr
