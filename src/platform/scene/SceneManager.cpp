/*
 * Keeps one active scene and one persistent scene, and swaps the active one by name through
 * registered builders. LoadScene only records a name in pending_; ProcessPendingLoad later hands
 * it to LoadSceneNow, which clears the old scene, builds the new one and tells the listeners.
 * Objects moved into the persistent scene stay out of that swap and last until UnloadAll.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(kPersistentSceneName, engine)) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
  if (active_) active_->Clear();
  active_.reset();
  if (persistent_) persistent_->Clear();
  pending_.reset();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been registered with the scene manager");
    return false;
  }
  pending_ = name;
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  std::string name = *pending_;
  // Emptied before the load, so that a LoadScene call made by the builder or a listener is kept
  // for the next pass.
  pending_.reset();
  LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been registered with the scene manager");
    return false;
  }
  // Read before the reset below, since ActiveName() is empty once active_ is gone.
  std::string previous = ActiveName();
  if (active_) {
    active_->Clear();
    active_.reset();
  }
  active_ = std::make_unique<Scene>(name, engine_);
  Scene& scene = *active_;
  scene.BeginBuild();
  try {
    it->second(scene);
  } catch (const std::exception& e) {
    // A builder that throws is logged, and the scene stays active with whatever it had built so
    // far.
    Log::Exception(e);
  }
  scene.EndBuild(scene.GetContainer());
  // The loop runs over a copy, so a listener may add or remove listeners, itself included; the
  // change counts from the next load.
  auto listeners = listeners_;
  for (auto& entry : listeners) {
    auto& listener = entry.second;  // named, not bound: a lambda may capture it on every compiler
    Log::Guard([&] { listener(previous, name); });
  }
  return true;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object || &object->GetScene() == persistent_.get()) return;
  if (object->Parent()) object->transform().SetParent(nullptr, true);
  object->GetScene().MoveRootTo(object, *persistent_);
}

int SceneManager::AddActiveSceneChangedListener(ActiveSceneListener listener) {
  int id = nextListenerId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SceneManager::RemoveActiveSceneChangedListener(int id) { listeners_.erase(id); }

}  // namespace engine
