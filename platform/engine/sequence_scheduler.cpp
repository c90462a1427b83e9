#include "platform/engine/sequence_scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

std::int64_t SecondsToMicros(double seconds) {
  // Rounded once, so 0.4 s is exactly 400'000 us however often it is used.
  return seconds > 0 ? std::llround(seconds * 1e6) : 0;
}

WaitAwaiter Wait(double seconds) { return {{WakeKind::GameTime, SecondsToMicros(seconds), {}}}; }
WaitAwaiter WaitRealtime(double seconds) { return {{WakeKind::RealTime, SecondsToMicros(seconds), {}}}; }
WaitAwaiter NextFrame() { return {{WakeKind::NextFrame, 0, {}}}; }
WaitAwaiter EndOfFrame() { return {{WakeKind::EndOfFrame, 0, {}}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{WakeKind::Until, 0, std::move(condition)}};
}

namespace detail {
void Suspend(Sequence* sequence, std::coroutine_handle<> leaf, WakeCondition wake) {
  assert(sequence != nullptr && "A wait was awaited outside a sequence; start the Task with StartSequence.");
  // In release such a Task just stays suspended until its owner frees it.
  if (sequence == nullptr) return;
  sequence->scheduler->Park(*sequence, leaf, std::move(wake));
}
}  // namespace detail

SequenceScheduler::~SequenceScheduler() {
  // Frames are destroyed while their owners are still alive: the engine frees
  // objects (and stops their sequences) before it frees the scheduler.
  for (auto& sequence : _sequences) sequence->root = Task();
}

SequenceHandle SequenceScheduler::Start(Component& owner, Task task) {
  assert(task.Valid() && !task.Done() && "StartSequence needs a Task that has not run yet.");
  if (!task.Valid() || task.Done()) return {};
  // Its owner is about to be freed (this may be its OnDestroy): a sequence
  // registered now could outlive it.
  if (owner.gameObject().IsPendingDestroy()) return {};
  auto sequence = std::make_unique<Sequence>();
  sequence->id = _nextId++;
  sequence->owner = &owner;
  sequence->scheduler = this;
  sequence->leaf = task.CoroutineHandle();
  task.CoroutineHandle().promise().sequence = sequence.get();
  sequence->root = std::move(task);
  Sequence& started = *sequence;
  _sequences.push_back(std::move(sequence));
  // Like a plain call, the body runs at once up to its first wait.
  Resume(started);
  return {started.id};
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  if (Sequence* sequence = Find(handle)) Retire(*sequence);
}

void SequenceScheduler::StopAllOf(const Component& owner) {
  for (auto& sequence : _sequences) {
    if (sequence->owner == &owner) Retire(*sequence);
  }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const { return Find(handle) != nullptr; }

std::size_t SequenceScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(_sequences.begin(), _sequences.end(),
                                                [](const auto& s) { return !s->stopped; }));
}

void SequenceScheduler::ResumeDue() {
  // Index loop: sequences started while resuming are appended and, having
  // been parked in this frame, are not due until the next one.
  for (std::size_t i = 0; i < _sequences.size(); ++i) {
    Sequence& sequence = *_sequences[i];
    if (!sequence.stopped && !sequence.running && IsDue(sequence)) Resume(sequence);
  }
  Compact();
}

void SequenceScheduler::ResumeEndOfFrame() {
  for (std::size_t i = 0; i < _sequences.size(); ++i) {
    Sequence& sequence = *_sequences[i];
    if (sequence.stopped || sequence.running || sequence.wake.kind != WakeKind::EndOfFrame) continue;
    if (_engine.FrameCount() >= sequence.due && !sequence.owner->gameObject().IsPendingDestroy()) {
      Resume(sequence);
    }
  }
  Compact();
}

void SequenceScheduler::Park(Sequence& sequence, std::coroutine_handle<> leaf, WakeCondition wake) {
  sequence.leaf = leaf;
  sequence.parkedInFrame = _engine.FrameCount();
  switch (wake.kind) {
    case WakeKind::GameTime: sequence.due = _engine.TimeMicros() + wake.micros; break;
    case WakeKind::RealTime: sequence.due = _engine.RealTimeMicros() + wake.micros; break;
    case WakeKind::EndOfFrame: {
      // Still ahead in this frame, or else the next frame's end.
      bool aheadInThisFrame = _engine.InFrame() && !_engine.InEndOfFrame();
      sequence.due = _engine.FrameCount() + (aheadInThisFrame ? 0 : 1);
      break;
    }
    case WakeKind::NextFrame:
    case WakeKind::Until: sequence.due = 0; break;
  }
  sequence.wake = std::move(wake);
}

std::optional<std::int64_t> SequenceScheduler::RealMicrosUntilNextWake() const {
  std::optional<std::int64_t> earliest;
  auto consider = [&earliest](std::int64_t micros) {
    micros = std::max<std::int64_t>(0, micros);
    if (!earliest || micros < *earliest) earliest = micros;
  };
  for (const auto& sequence : _sequences) {
    if (sequence->stopped) continue;
    switch (sequence->wake.kind) {
      case WakeKind::GameTime: {
        // Game time advances by real time times the scale.
        float scale = _engine.TimeScale();
        if (scale > 0) consider(std::llround(static_cast<double>(sequence->due - _engine.TimeMicros()) / scale));
        break;
      }
      case WakeKind::RealTime: consider(sequence->due - _engine.RealTimeMicros()); break;
      case WakeKind::NextFrame:
      case WakeKind::EndOfFrame:
      case WakeKind::Until: consider(0); break;
    }
  }
  return earliest;
}

Sequence* SequenceScheduler::Find(SequenceHandle handle) const {
  if (!handle) return nullptr;
  for (const auto& sequence : _sequences) {
    if (sequence->id == handle.id) return sequence->stopped ? nullptr : sequence.get();
  }
  return nullptr;
}

bool SequenceScheduler::IsDue(const Sequence& sequence) const {
  // Never in the frame that parked it: every wait lasts at least one frame.
  if (sequence.parkedInFrame >= _engine.FrameCount()) return false;
  if (sequence.owner->gameObject().IsPendingDestroy()) return false;
  switch (sequence.wake.kind) {
    case WakeKind::GameTime: return _engine.TimeMicros() >= sequence.due;
    case WakeKind::RealTime: return _engine.RealTimeMicros() >= sequence.due;
    case WakeKind::NextFrame: return true;
    case WakeKind::Until: return sequence.wake.until();
    case WakeKind::EndOfFrame: return false;
  }
  return false;
}

void SequenceScheduler::Resume(Sequence& sequence) {
  sequence.running = true;
  sequence.leaf.resume();
  sequence.running = false;
  // Finished, or stopped from inside its own body: tear it down now that it
  // is no longer executing.
  if (sequence.root.Done() || sequence.stopped) Retire(sequence);
}

void SequenceScheduler::Retire(Sequence& sequence) {
  sequence.stopped = true;
  // A running frame cannot be destroyed under itself; Resume retires it
  // again once it has suspended.
  if (!sequence.running) {
    Task finished = std::move(sequence.root);
    sequence.wake.until = nullptr;
  }
}

void SequenceScheduler::Compact() {
  std::erase_if(_sequences, [](const auto& sequence) { return sequence->stopped && !sequence->running; });
}

}  // namespace zr
