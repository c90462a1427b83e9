#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/event_system.h"
#include "platform/engine/sequence_scheduler.h"
#include "platform/engine/tweens.h"

namespace zr {

namespace {

// Start and Update run only for objects active in the hierarchy and not
// marked for destruction: one walk up the chain answers both.
bool Runs(const GameObject& object) { return object.IsActiveInHierarchy() && !object.IsPendingDestroy(); }

}  // namespace

// Every object below, marked ones included: a child marked on its own must
// still get its OnDestroy when it is freed with its parent.
void Engine::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object._children) CollectSubtree(*child, out);
}

Engine::Engine(FrameClock& clock)
    : _clock(clock),
      _sequences(std::make_unique<SequenceScheduler>(*this)),
      _tweens(std::make_unique<zr::Tweens>(*this)),
      _events(std::make_unique<EventSystem>(*this)),
      _scenes(*this),
      _focus(std::make_unique<KeyboardFocus>(*this)) {}

Engine::~Engine() { DestroyAllObjects(); }

void Engine::DestroyAllObjects() {
  assert(!_inFrame && "DestroyAllObjects called inside a frame.");
  // OnDestroy may build or mark more objects; a few rounds settle it, and a
  // pathological OnDestroy that keeps creating roots cannot hang shutdown.
  for (int round = 0; round < 8 && !_roots.empty(); ++round) {
    for (GameObject* root : Roots()) Destroy(*root);
    DestroyMarked();
  }
  _roots.clear();
  _wantFrames.clear();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  assert((parent == nullptr || &parent->engine() == this) && "CreateObject under another engine's object.");
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  GameObject& created = *object;
  created._parent = parent;
  (parent != nullptr ? parent->_children : _roots).push_back(std::move(object));
  created.MarkDrawnChanged();
  return created;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent() != nullptr) root = root->Parent();
  root->_keepOnLoad = true;
}

void Engine::SetCanvasSize(Vec2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  _canvasSize = size;
  for (GameObject* root : Roots()) {
    if (auto* canvas = root->GetComponent<Canvas>()) canvas->FollowScreen();
  }
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  roots.reserve(_roots.size());
  for (const auto& root : _roots) {
    if (!root->_doomed) roots.push_back(root.get());
  }
  return roots;
}

std::vector<GameObject*> Engine::DrawOrderRoots() const {
  std::vector<GameObject*> roots = Roots();
  std::stable_sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
    return Canvas::SortingOrderOf(*a) < Canvas::SortingOrderOf(*b);
  });
  return roots;
}

GameObject* Engine::Find(std::string_view path) const {
  std::string_view name = path.substr(0, path.find('/'));
  for (const auto& root : _roots) {
    if (root->_doomed || root->Name() != name) continue;
    if (name.size() == path.size()) return root.get();
    if (GameObject* found = root->FindChild(path.substr(name.size() + 1))) return found;
  }
  return nullptr;
}

void Engine::Step() {
  assert(!_inFrame && "Engine::Step was called from inside a frame.");
  if (_inFrame) return;
  _inFrame = true;
  AdvanceTime();
  _mainThread.Drain();
  RunStarts();
  RunUpdates(false);
  _sequences->ResumeDue();
  _tweens->Advance();
  RunUpdates(true);
  _inEndOfFrame = true;
  _sequences->ResumeEndOfFrame();
  DestroyMarked();
  _scenes.RunPendingLoad();
  _inEndOfFrame = false;
  _inFrame = false;
}

std::optional<std::int64_t> Engine::MicrosUntilNextWork() const {
  if (_tweens->PlayingCount() > 0 || !_mainThread.Empty() || _scenes.IsLoading()) return 0;
  for (const Component* component : _waitingStart) {
    if (Runs(component->gameObject())) return 0;
  }
  for (const Component* component : _wantFrames) {
    if (Runs(component->gameObject())) return 0;
  }
  return _sequences->RealMicrosUntilNextWake();
}

void Engine::SetWantsFrames(Component& component, bool wants) {
  auto found = std::find(_wantFrames.begin(), _wantFrames.end(), &component);
  if (wants && found == _wantFrames.end()) _wantFrames.push_back(&component);
  if (!wants && found != _wantFrames.end()) _wantFrames.erase(found);
}

void Engine::RunFor(double seconds) {
  std::int64_t step = std::max<std::int64_t>(1, _clock.FrameStepMicros());
  std::int64_t frames = (SecondsToMicros(seconds) + step - 1) / step;
  for (std::int64_t i = 0; i < frames; ++i) Step();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::AdvanceTime() {
  std::int64_t now = _clock.BeginFrameMicros();
  if (++_frame == 0) _clockOrigin = _lastClock = now;
  std::int64_t realDelta = std::max<std::int64_t>(0, now - _lastClock);
  _lastClock = now;
  _realMicros = now - _clockOrigin;
  // Whole microseconds: at scale 1 game time equals real time exactly.
  _deltaMicros = _timeScale == 1 ? realDelta : std::llround(static_cast<double>(realDelta) * _timeScale);
  _gameMicros += _deltaMicros;
}

void Engine::RunStarts() {
  // Index loop: a Start that adds components appends to the list, and those
  // start in this same phase. Components on inactive objects wait.
  std::vector<Component*> waiting;
  for (std::size_t i = 0; i < _waitingStart.size(); ++i) {
    Component* component = _waitingStart[i];
    if (!Runs(component->gameObject())) {
      waiting.push_back(component);
      continue;
    }
    _started.push_back(component);
    component->Start();
  }
  _waitingStart.swap(waiting);
}

void Engine::RunUpdates(bool late) {
  // Only RunStarts appends to _started and nothing is freed before the end
  // of the frame, so plain indices stay valid while components run.
  for (std::size_t i = 0; i < _started.size(); ++i) {
    Component* component = _started[i];
    if (!Runs(component->gameObject())) continue;
    if (late) {
      component->LateUpdate();
    } else {
      component->Update();
    }
  }
}

void Engine::DestroyMarked() {
  // OnDestroy may mark further objects: keep going until nothing is marked.
  while (!_marked.empty()) {
    std::vector<Handle<GameObject>> batch;
    batch.swap(_marked);
    for (const auto& marked : batch) {
      if (GameObject* object = marked.Get(); object != nullptr && !object->_finalized) Finalize(*object);
    }
    // Every OnDestroy of the batch has run; no list may point at the
    // components about to be freed.
    ForgetFinalizedComponents();
    for (const auto& marked : batch) {
      // A marked object inside an already freed subtree reads empty here.
      if (GameObject* object = marked.Get()) object->DetachFromSiblings().reset();
    }
  }
}

void Engine::Finalize(GameObject& object) {
  // Repeat while OnDestroy builds new objects inside the doomed subtree, so
  // none of them is freed without its own OnDestroy.
  for (bool found = true; found;) {
    found = false;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* doomed : subtree) {
      if (doomed->_finalized) continue;
      found = true;
      doomed->_finalized = true;
      doomed->_doomed = true;
      for (const auto& component : doomed->_components) _sequences->StopAllOf(*component);
      _tweens->KillTweensOf(*doomed);
      for (std::size_t i = 0; i < doomed->_components.size(); ++i) doomed->_components[i]->OnDestroy();
    }
  }
}

void Engine::DestroySceneObjects() {
  for (GameObject* root : Roots()) {
    if (!root->_keepOnLoad) Destroy(*root);
  }
  DestroyMarked();
}

void Engine::ForgetFinalizedComponents() {
  auto finalized = [](Component* component) {
    for (const GameObject* up = &component->gameObject(); up != nullptr; up = up->Parent()) {
      if (up->_finalized) return true;
    }
    return false;
  };
  std::erase_if(_waitingStart, finalized);
  std::erase_if(_started, finalized);
  std::erase_if(_wantFrames, finalized);
}

}  // namespace zr
