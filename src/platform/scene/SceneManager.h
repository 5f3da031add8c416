#pragma once
// Scenes are registered by name with a builder. Loading one happens at the next
// frame boundary: everything but the objects marked to survive is destroyed,
// the new scene is built and woken, and active-scene listeners are told.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(const std::string& name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const;
  // Asynchronous: carried out at the start of the next frame. An unknown name
  // is reported to the log and the current scene stays. Returns whether the
  // name is known.
  bool LoadScene(const std::string& name);
  // Loads at once (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  void ReloadActiveScene() { LoadScene(ActiveName()); }

  Scene* ActiveScene() const { return active_.get(); }
  std::string ActiveName() const { return active_ ? active_->Name() : std::string(); }
  // The scene of objects that survive loads.
  Scene& PersistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* object);

  using ActiveSceneListener =
      std::function<void(const std::string& previous, const std::string& next)>;
  int AddActiveSceneChangedListener(ActiveSceneListener listener);
  void RemoveActiveSceneChangedListener(int id);

  // Called by the engine at the frame boundary.
  void ProcessPendingLoad();
  bool HasPendingLoad() const { return pending_.has_value(); }
  template <class Fn>
  void ForEachScene(Fn&& fn) {
    if (persistent_) fn(*persistent_);
    if (active_) fn(*active_);
  }
  void UnloadAll();

 private:
  Engine& engine_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::string> pending_;
  std::map<int, ActiveSceneListener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
