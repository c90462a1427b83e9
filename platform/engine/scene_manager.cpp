#include "platform/engine/scene_manager.h"

#include <cassert>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/log.h"

namespace zr {

void SceneLoad::OnCompleted(std::function<void()> action) {
  if (_done) {
    action();
  } else {
    _completed.push_back(std::move(action));
  }
}

void SceneLoad::Complete(bool succeeded) {
  _done = true;
  _succeeded = succeeded;
  auto actions = std::move(_completed);
  _completed.clear();
  for (auto& action : actions) action();
}

void SceneManager::Register(std::string name, Builder builder) { _builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return _builders.contains(name); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string name) {
  auto load = std::make_shared<SceneLoad>(std::move(name));
  _pending.push_back({load, _engine.FrameCount()});
  return load;
}

void SceneManager::RunPendingLoad() {
  // A request is honoured at the end of the first frame after the one that
  // made it, so the caller's frame finishes on the old scene.
  if (_pending.empty() || _pending.front().requestedInFrame >= _engine.FrameCount()) return;
  std::shared_ptr<SceneLoad> load = _pending.front().load;
  _pending.pop_front();
  auto builder = _builders.find(load->SceneName());
  if (builder == _builders.end()) {
    Log("Scene " + load->SceneName() + " is not registered; the current scene stays.");
    load->Complete(false);
    return;
  }
  _engine.DestroySceneObjects();
  _active = load->SceneName();
  // Copied: a builder may register scenes and so replace itself.
  Builder build = builder->second;
  build(_engine);
  load->Complete(true);
}

}  // namespace zr
