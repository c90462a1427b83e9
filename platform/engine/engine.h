#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event_system.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/key_input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence_scheduler.h"
#include "platform/engine/task.h"
#include "platform/engine/tweens.h"
#include "platform/engine/vec2.h"

namespace zr {

// The frame loop and the owner of every object. One Engine per program (tests
// make one each); everything runs on the thread that calls Step.
//
// One frame (Step), in this order:
//   1. the clock gives the frame's real time; game time advances by the real
//      delta times the time scale (whole microseconds);
//   2. the main-thread queue is drained (completions from other threads);
//   3. Start of every component waiting for it (see component.h);
//   4. Update of every started component on an active object;
//   5. sequences whose wait is over resume (game-time, real-time, next-frame
//      and until waits), in the order they were started;
//   6. tweens advance;
//   7. LateUpdate (layouts);
//   8. end-of-frame: sequences waiting on EndOfFrame resume;
//   9. deferred destruction: OnDestroy and freeing of every object marked by
//      Destroy, including ones marked during this step;
//  10. a pending scene load (see scene_manager.h).
// Adding objects or components and destroying them are allowed in every
// phase; none of it disturbs the walk in progress.
// Widgets are components in their own headers: text_label.h, image.h,
// button.h, hit_group.h, slider.h, toggle.h, input_field.h, scroll_view.h,
// list_layout.h, grid_layout.h, canvas.h, animator.h, particle_burst.h.
class Engine {
 public:
  explicit Engine(FrameClock& clock);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Destroys every object; OnDestroy runs for each.
  ~Engine();
  // The same, now: a program shutting down calls it while the backends its
  // components reach in OnDestroy (store, adverts, sound) still exist. Not
  // inside a frame.
  void DestroyAllObjects();

  // A new object, active, at position (0, 0), size 100 x 100, scale 1, as the
  // last child of `parent` (nullptr: a new top-level object).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Keeps `object`'s top-level ancestor (or the object itself if top-level)
  // through scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // Top-level objects in creation order (see DrawOrderRoots for drawing).
  std::vector<GameObject*> Roots() const;
  // Top-level objects in draw order: by their Canvas sorting order, then in
  // creation order. Later ones are drawn above earlier ones.
  std::vector<GameObject*> DrawOrderRoots() const;
  // The first top-level object (or descendant, by path "root/child") with that
  // name; nullptr if none.
  GameObject* Find(std::string_view path) const;

  // The size of the screen in canvas units: 1080 wide and 1920 high on a
  // 9:16 screen, taller on a taller one, wider on a wider one (the reference
  // canvas always fits inside at the largest scale). The backend sets it from
  // the window; every top-level Canvas takes it, now and when it is added.
  Vec2 CanvasSize() const { return _canvasSize; }
  void SetCanvasSize(Vec2 size);

  SceneManager& Scenes() { return _scenes; }
  MainThreadQueue& MainThread() { return _mainThread; }
  EventSystem& Events() { return *_events; }
  zr::Tweens& Tweens() { return *_tweens; }
  SequenceScheduler& Sequences() { return *_sequences; }
  // The physical keyboard's letters and edit keys (see key_input.h).
  KeyInput& Keys() { return _keys; }
  // The buttons' keyboard focus; it takes the keys first (keyboard_focus.h).
  KeyboardFocus& Focus() { return *_focus; }

  // Game time in seconds: the frame's time, scaled; 0 before the first frame.
  double Time() const { return static_cast<double>(_gameMicros) / 1e6; }
  // Real time in seconds since the first frame.
  double RealTime() const { return static_cast<double>(_realMicros) / 1e6; }
  // Game seconds since the previous frame (0 on the first frame).
  double DeltaTime() const { return static_cast<double>(_deltaMicros) / 1e6; }
  std::int64_t TimeMicros() const { return _gameMicros; }
  std::int64_t RealTimeMicros() const { return _realMicros; }
  std::int64_t DeltaTimeMicros() const { return _deltaMicros; }
  // Game time runs at this rate of real time from the next frame on; 0 pauses
  // game time (waits, tweens, animators), negative values count as 0.
  void SetTimeScale(float scale) { _timeScale = scale > 0 ? scale : 0; }
  float TimeScale() const { return _timeScale; }
  // Index of the frame being run or last run; -1 before the first.
  std::int64_t FrameCount() const { return _frame; }
  // True while Step runs.
  bool InFrame() const { return _inFrame; }
  bool InEndOfFrame() const { return _inEndOfFrame; }

  // For a front-end that sleeps while nothing moves: real microseconds from
  // the last frame until a frame has known work. 0 when the next frame must
  // run: a tween plays, a component wants every frame (an animator playing a
  // clip, a particle burst; see Component::SetWantsFrames), a component
  // waits for its Start, work was posted, a scene load is pending, or a
  // sequence waits on a frame or a condition. Otherwise the time until the
  // earliest timed wait; empty when nothing is scheduled. Update bodies are
  // not seen, so a sleeping front-end still wakes now and then.
  std::optional<std::int64_t> MicrosUntilNextWork() const;
  // For a front-end that redraws only what changed: how many changes to
  // anything drawn there have been so far (see GameObject::DrawnVersion;
  // objects made and destroyed count too). The same count as at the last
  // drawn frame means the tree would draw that frame again.
  std::uint64_t DrawnChanges() const { return _drawnChanges; }

  // One frame, as listed above. Must not be called from inside a frame.
  void Step();
  // Steps frames until `seconds` of clock time have passed: with the virtual
  // clock, ceil(seconds / step) frames. Tests only.
  void RunFor(double seconds);
  void RunFrames(int frames);

 private:
  friend class Component;
  friend class GameObject;
  friend class SceneManager;
  friend void Destroy(GameObject& object);

  void AdvanceTime();
  void RunStarts();
  void RunUpdates(bool late);
  void DestroyMarked();
  void Finalize(GameObject& object);
  static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  void ForgetFinalizedComponents();
  void Enqueue(Component& component) { _waitingStart.push_back(&component); }
  void MarkForDestruction(GameObject& object) { _marked.push_back(object.handle()); }
  void DestroySceneObjects();
  void NoteDrawnChange() { ++_drawnChanges; }
  void SetWantsFrames(Component& component, bool wants);

  FrameClock& _clock;
  MainThreadQueue _mainThread;
  std::unique_ptr<SequenceScheduler> _sequences;
  std::unique_ptr<zr::Tweens> _tweens;
  std::unique_ptr<EventSystem> _events;
  SceneManager _scenes;
  KeyInput _keys;
  std::unique_ptr<KeyboardFocus> _focus;

  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Component*> _waitingStart;
  std::vector<Component*> _started;
  std::vector<Component*> _wantFrames;
  std::vector<Handle<GameObject>> _marked;

  Vec2 _canvasSize{1080, 1920};
  std::int64_t _frame = -1;
  std::int64_t _clockOrigin = 0;
  std::int64_t _lastClock = 0;
  std::int64_t _realMicros = 0;
  std::int64_t _gameMicros = 0;
  std::int64_t _deltaMicros = 0;
  std::uint64_t _drawnChanges = 0;
  float _timeScale = 1;
  bool _inFrame = false;
  bool _inEndOfFrame = false;
};

}  // namespace zr
