#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zr {

class Engine;

// The progress of one asynchronous scene load. Kept alive by whoever holds it.
class SceneLoad {
 public:
  explicit SceneLoad(std::string sceneName) : _sceneName(std::move(sceneName)) {}

  const std::string& SceneName() const { return _sceneName; }
  // True once the old scene is gone and the new one is built (its Awakes ran;
  // its Starts run at the next frame).
  bool IsDone() const { return _done; }
  // False when the scene name was not registered; nothing was unloaded then.
  bool Succeeded() const { return _succeeded; }
  // Runs `action` when the load completes, or at once if it already has.
  void OnCompleted(std::function<void()> action);

 private:
  friend class SceneManager;
  void Complete(bool succeeded);

  std::string _sceneName;
  bool _done = false;
  bool _succeeded = false;
  std::vector<std::function<void()>> _completed;
};

// Scenes by name. A scene is a builder: a function that creates the scene's
// objects (roots and their subtrees) on the engine.
//
// LoadSceneAsync never acts inside the call. At the end of the next frame
// (after deferred destruction) every top-level object not kept with
// Engine::DontDestroyOnLoad is destroyed (OnDestroy runs), then the builder
// runs and the SceneLoad completes. Requests made in the same frame are
// carried out one per frame, in order.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  explicit SceneManager(Engine& engine) : _engine(engine) {}

  // Registering a name again replaces its builder.
  void Register(std::string name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
  // The last scene built; empty before the first.
  const std::string& ActiveSceneName() const { return _active; }
  bool IsLoading() const { return !_pending.empty(); }

 private:
  friend class Engine;
  // Called by the frame loop once per frame, at its very end.
  void RunPendingLoad();

  struct Pending {
    std::shared_ptr<SceneLoad> load;
    std::int64_t requestedInFrame;
  };

  Engine& _engine;
  std::map<std::string, Builder, std::less<>> _builders;
  std::deque<Pending> _pending;
  std::string _active;
};

}  // namespace zr
