/*
 * Forwards a component's requests to its object, the engine and the sequence scheduler. They go
 * through _owner, which is still null while a constructor runs, so sequences can be started from
 * Awake onwards but not earlier; MarkDrawnChanged tests for null and does nothing then.
 */
#include "platform/engine/component.h"

#include <cassert>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence_scheduler.h"

namespace zr {

namespace {
// The action is taken by value so that it lives in the coroutine's frame during the wait; a
// reference would dangle once Invoke had returned.
Task DelayedCall(std::function<void()> action, double seconds) {
  co_await Wait(seconds);
  action();
}
}  // namespace

Component::~Component() = default;

RectTransform& Component::rectTransform() const { return _owner->rectTransform(); }

Engine& Component::engine() const { return _owner->engine(); }

SequenceHandle Component::StartSequence(Task task) {
  return engine().Sequences().Start(*this, std::move(task));
}

void Component::StopSequence(SequenceHandle sequence) { engine().Sequences().Stop(sequence); }

void Component::StopAllSequences() { engine().Sequences().StopAllOf(*this); }

bool Component::IsSequenceRunning(SequenceHandle sequence) const {
  return engine().Sequences().IsRunning(sequence);
}

void Component::MarkDrawnChanged() const {
  if (_owner != nullptr) _owner->MarkDrawnChanged();
}

void Component::SetWantsFrames(bool wants) { engine().SetWantsFrames(*this, wants); }

SequenceHandle Component::Invoke(std::function<void()> action, double seconds) {
  return StartSequence(DelayedCall(std::move(action), seconds));
}

}  // namespace zr
