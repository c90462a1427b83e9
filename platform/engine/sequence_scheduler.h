#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/task.h"

namespace zr {

class Component;
class Engine;
class SequenceScheduler;

// One started sequence: its owner, its outermost Task and what it waits for.
// Owned by the scheduler; game code sees only SequenceHandle.
class Sequence {
 public:
  std::uint64_t id = 0;
  Component* owner = nullptr;
  SequenceScheduler* scheduler = nullptr;
  Task root;
  std::coroutine_handle<> leaf;  // the innermost coroutine, where it resumes
  WakeCondition wake;
  std::int64_t parkedInFrame = 0;
  std::int64_t due = 0;  // micros for timed waits, a frame index for EndOfFrame
  bool running = false;
  bool stopped = false;
};

// Runs the sequences of every component (see task.h for when each wait
// resumes). Component::StartSequence and friends are the way in; the engine
// drives the two resume phases.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(Engine& engine) : _engine(engine) {}
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  SequenceHandle Start(Component& owner, Task task);
  void Stop(SequenceHandle handle);
  void StopAllOf(const Component& owner);
  bool IsRunning(SequenceHandle handle) const;
  // Sequences started and not yet finished or stopped.
  std::size_t RunningCount() const;
  // Real microseconds from the last frame until the earliest sequence wants
  // to resume: 0 for one waiting on a frame, a condition or the end of a
  // frame; the remaining wait for timed ones (game waits through the time
  // scale; with the scale at 0 they never come due). Empty when none waits.
  std::optional<std::int64_t> RealMicrosUntilNextWake() const;

  // Phase 5 of a frame: game-time, real-time, next-frame and until waits.
  void ResumeDue();
  // Phase 8 of a frame: end-of-frame waits.
  void ResumeEndOfFrame();

  // Called by the waits when a sequence suspends.
  void Park(Sequence& sequence, std::coroutine_handle<> leaf, WakeCondition wake);

 private:
  Sequence* Find(SequenceHandle handle) const;
  bool IsDue(const Sequence& sequence) const;
  void Resume(Sequence& sequence);
  void Retire(Sequence& sequence);
  void Compact();

  Engine& _engine;
  std::vector<std::unique_ptr<Sequence>> _sequences;  // in start order
  std::uint64_t _nextId = 1;
};

}  // namespace zr
