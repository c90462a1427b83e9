#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace zr {

class Sequence;

// What a suspended sequence waits for. Built by the awaitables below; the
// scheduler stamps it with the frame it was made in.
enum class WakeKind { GameTime, RealTime, NextFrame, EndOfFrame, Until };

struct WakeCondition {
  WakeKind kind = WakeKind::NextFrame;
  std::int64_t micros = 0;  // the wait's length, for GameTime and RealTime
  std::function<bool()> until;
};

namespace detail {
// Parks the running sequence on `wake`; `leaf` is the innermost coroutine.
void Suspend(Sequence* sequence, std::coroutine_handle<> leaf, WakeCondition wake);
}  // namespace detail

// A timed sequence: a C++20 coroutine returning Task, written as a member of a
// component and started with Component::StartSequence:
//
//   Task Board::Submit() {
//     co_await Wait(0.4);           // game seconds, follows the time scale
//     co_await NextFrame();
//     co_await EndOfFrame();
//     co_await WaitUntil([this] { return _ready; });
//     co_await WaitRealtime(1.0);   // real seconds, ignores the time scale
//     co_await Flash();             // another Task: runs to its end, then we go on
//   }
//
// A Task does nothing until it is started (or awaited by a running Task). The
// waits above may only be awaited inside a Task that runs as a sequence. A
// Task must not throw: an escaping exception terminates the program, since
// nothing may cross the frame loop.
class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    // A nested task hands control straight back to the task awaiting it.
    std::coroutine_handle<> await_suspend(Handle done) noexcept {
      auto next = done.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Sequence* sequence = nullptr;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  bool Done() const { return !_handle || _handle.done(); }
  Handle CoroutineHandle() const { return _handle; }

  // co_await on a Task: the inner task joins the outer one's sequence.
  struct NestedAwaiter {
    Handle inner;
    bool await_ready() const noexcept { return !inner || inner.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept {
      inner.promise().sequence = outer.promise().sequence;
      inner.promise().continuation = outer;
      return inner;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {_handle}; }

 private:
  explicit Task(Handle handle) : _handle(handle) {}
  void Release() {
    if (_handle) _handle.destroy();
    _handle = {};
  }

  Handle _handle;
};

// The awaitable of every wait below.
struct WaitAwaiter {
  WakeCondition wake;

  bool await_ready() const { return wake.kind == WakeKind::Until && wake.until(); }
  void await_suspend(Task::Handle leaf) {
    detail::Suspend(leaf.promise().sequence, leaf, std::move(wake));
  }
  void await_resume() const noexcept {}
};

// Exact durations: seconds are rounded to whole microseconds once, here.
std::int64_t SecondsToMicros(double seconds);

// Resumes in the sequence phase of the first later frame whose game time is
// at least (game time when the wait began) + seconds. Game time is that of
// the frame being run, or of the last frame run when awaited between frames.
// Wait(0) therefore resumes on the next frame; a time scale of 0 holds it.
WaitAwaiter Wait(double seconds);
// As Wait, on real (unscaled) time.
WaitAwaiter WaitRealtime(double seconds);
// Resumes in the sequence phase of the next frame.
WaitAwaiter NextFrame();
// Resumes at the end of the current frame, after every Update, sequence and
// tween of it and before deferred destruction; awaited outside a frame or at
// the end of a frame, at the end of the next one.
WaitAwaiter EndOfFrame();
// Continues at once if `condition` already holds; otherwise tests it in the
// sequence phase of every later frame and resumes on the first that holds.
WaitAwaiter WaitUntil(std::function<bool()> condition);

// Names one started sequence; empty when default-built.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;
};

}  // namespace zr
