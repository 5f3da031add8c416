#pragma once
// A scene holds the top-level objects of one loaded level of the game (or of a
// tool screen). It builds objects from templates, wakes them in the right
// order, and carries out destruction at the right time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Container.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(std::string name, Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  // The scene's dependency container, if its builder made one.
  Container* GetContainer() const { return container_.get(); }
  Container& MakeContainer();

  // A new empty object. While the scene or a template is being built it wakes
  // with the rest of the build; otherwise its components wake as they are added.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

  // Builds a template at a world position and rotation under `parent`
  // (nullptr: top level). When `inject` is given, every component of the new
  // tree gets InjectDependencies before any of them wakes.
  GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                          Transform* parent = nullptr, Container* inject = nullptr);
  GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr,
                          Container* inject = nullptr);
  // By template name from the engine's registry; throws when the name is unknown.
  GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                          Transform* parent = nullptr, Container* inject = nullptr);

  // Destruction at the end of the current frame, after `delaySeconds` of
  // scaled time, or at once.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);

  std::vector<GameObject*> RootObjects() const;
  // First object with this name anywhere in the scene, depth-first.
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& root : roots_)
      if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& root : roots_)
      for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // Frame steps, called by the engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestroys();  // delayed and end-of-frame destruction
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Scene building: objects made between Begin and End wake together at End.
  void BeginBuild();
  void EndBuild(Container* inject);
  // Ends a build whose builder failed: the tree under `root` is removed unwoken.
  void AbandonBuild(GameObject* root, Container* inject);

  // Moves a top-level object (with its subtree) into another scene.
  void MoveRootTo(GameObject* root, Scene& target);
  // Destroys every object at once (scene unload).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void Wake(const std::vector<GameObject*>& objects, Container* inject);
  // Awake (once) and OnEnable, when the component is enabled on an active object.
  void WakeComponent(Component& c);
  // OnDisable, if OnEnable ran since the last one: every path that switches a
  // component off, deactivates its object or destroys it comes through here.
  static void DisableComponent(Component& c);
  void QueueStart(Component& c) { pendingStarts_.push_back(Weak<Component>(&c)); }
  void DestroyTree(GameObject& object);
  // Instantiate's one body; `at` is nullptr where the builder's placement stands.
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  GameObject* Build(const Template& tmpl, Transform* parent, Container* inject,
                    const Placement* at);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void AttachTo(std::unique_ptr<GameObject> object, GameObject* parent);
  template <class Fn>
  void ForEachLiveComponent(Fn&& fn);

  std::string name_;
  Engine& engine_;
  std::unique_ptr<Container> container_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  int buildDepth_ = 0;
  std::vector<GameObject*> building_;
  std::vector<Weak<Component>> pendingStarts_;
  std::vector<Weak<GameObject>> endOfFrameDestroys_;
  std::vector<Weak<Component>> componentDestroys_;
  struct TimedDestroy {
    double at;
    Weak<GameObject> object;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Weak<Component>> liveBuffer_;
  std::vector<GameObject*> stackBuffer_;
  bool iterating_ = false;
};

}  // namespace engine
