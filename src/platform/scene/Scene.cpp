/*
 * Owns a tree of objects and drives their components through building, waking, frame steps and
 * destruction. Objects made during a build collect in building_, and the outermost EndBuild makes
 * them live, injects dependencies and wakes them. OnEnable on an unstarted component queues it for
 * RunStarts, and only started components reach the per-frame passes. Destroy requests wait in
 * queues that RunDestroys empties, while DestroyImmediate and Clear act at once. Hooks can change
 * the tree and the queues while they run, so loops that call them work on moved-out lists, weak
 * handles or indexes.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Scene::Scene(std::string name, Engine& engine) : name_(std::move(name)), engine_(engine) {}

// The engine must still be usable here, because Clear stops routines through its scheduler.
Scene::~Scene() { Clear(); }

Container& Scene::MakeContainer() {
  if (!container_) container_ = std::make_unique<Container>();
  return *container_;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(std::move(name), *this);
  GameObject* raw = object.get();
  // A parent from another scene decides which scene owns the new object.
  Scene& owner = parent ? parent->gameObject().GetScene() : *this;
  if (owner.buildDepth_ > 0) {
    owner.building_.push_back(raw);
  } else {
    raw->live_ = true;
  }
  owner.AttachTo(std::move(object), parent ? &parent->gameObject() : nullptr);
  return raw;
}

GameObject* Scene::Instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                               Transform* parent, Container* inject) {
  const Placement at{position, rotation};
  return Build(tmpl, parent, inject, &at);
}

GameObject* Scene::Instantiate(const Template& tmpl, Transform* parent, Container* inject) {
  return Build(tmpl, parent, inject, nullptr);
}

GameObject* Scene::Build(const Template& tmpl, Transform* parent, Container* inject,
                         const Placement* at) {
  BeginBuild();
  GameObject* root = nullptr;
  try {
    root = CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(*root);
    // Applied after the builder, so a given placement replaces whatever the builder set on the
    // root.
    if (at) root->transform().SetPositionAndRotation(at->position, at->rotation);
  } catch (...) {
    AbandonBuild(root, inject);
    throw;
  }
  EndBuild(inject);
  return root;
}

GameObject* Scene::Instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                               Transform* parent, Container* inject) {
  const Template* tmpl = engine_.Templates().Find(templateName);
  if (!tmpl) throw std::runtime_error("Unknown template: " + templateName);
  return Instantiate(*tmpl, position, rotation, parent, inject);
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::AbandonBuild(GameObject* root, Container* inject) {
  // A builder that failed leaves nothing behind: its half-made tree goes
  // before anything of it wakes.
  if (root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      tree.push_back(o);
      for (auto& child : o->children_) stack.push_back(child.get());
    }
    auto inTree = [&tree](GameObject* o) {
      return std::find(tree.begin(), tree.end(), o) != tree.end();
    };
    // building_ holds raw pointers, so the tree has to leave it before it is freed; EndBuild would
    // otherwise wake dead objects.
    building_.erase(std::remove_if(building_.begin(), building_.end(), inTree), building_.end());
    DestroyImmediate(root);
  }
  EndBuild(inject);
}

void Scene::EndBuild(Container* inject) {
  // Nested builds only lower the count: at depth 2 the inner call leaves 1 and returns, and the
  // outer call wakes the objects of both.
  if (--buildDepth_ > 0) return;
  // Emptied before waking, so a hook that builds something starts with a fresh list.
  auto objects = std::move(building_);
  building_.clear();
  Wake(objects, inject);
}

void Scene::Wake(const std::vector<GameObject*>& objects, Container* inject) {
  // All objects go live before any hook runs, so a component that a hook adds to a later active
  // object of this build wakes at once.
  for (GameObject* o : objects) o->live_ = true;
  if (inject) {
    for (GameObject* o : objects)
      for (auto& c : o->components_) Log::Guard([&] { c->InjectDependencies(*inject); });
  }
  // Weak handles: a hook may destroy objects built in the same pass.
  std::vector<Weak<GameObject>> handles(objects.begin(), objects.end());
  for (auto& h : handles) {
    GameObject* o = h.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) WakeComponent(*o->components_[i]);
  }
}

void Scene::WakeComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awake_) {
    // Set before the call, so that a wake triggered from inside Awake cannot run it a second time.
    c.awake_ = true;
    Log::Guard([&] { c.Awake(); });
  }
  // A disabled component on an active object still gets Awake but stops here. The state is read
  // after Awake because that hook may switch the component or its object off.
  if (c.destroyed_ || !c.enabled_ || c.onEnableCalled_ || !c.owner_->ActiveInHierarchy()) return;
  c.onEnableCalled_ = true;
  Log::Guard([&] { c.OnEnable(); });
  // Switching off and on before the first Start queues the component twice; RunStarts skips the
  // second entry by its started_ flag.
  if (!c.started_) c.owner_->GetScene().QueueStart(c);
}

void Scene::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  // Cleared before the hook, so OnDisable cannot run again for the same OnEnable if the hook
  // deactivates the object.
  c.onEnableCalled_ = false;
  Log::Guard([&] { c.OnDisable(); });
}

// Gathers the eligible components first and calls `fn` afterwards, so hooks may change the tree
// freely and a component that becomes eligible during the pass waits for the next one.
template <class Fn>
void Scene::ForEachLiveComponent(Fn&& fn) {
  // The buffers are reused from frame to frame; a nested pass gets its own.
  std::vector<Weak<Component>> nestedLive;
  std::vector<GameObject*> nestedStack;
  bool nested = iterating_;
  std::vector<Weak<Component>>& live = nested ? nestedLive : liveBuffer_;
  std::vector<GameObject*>& stack = nested ? nestedStack : stackBuffer_;
  live.clear();
  stack.clear();
  iterating_ = true;
  // Pushed in reverse because the stack pops its last entry first: roots A, B go in as B, A, and
  // A's whole subtree is visited before B.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf_ || !o->live_) continue;
    for (auto& c : o->components_)
      if (c->onEnableCalled_ && c->started_ && !c->destroyed_) live.emplace_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  for (auto& h : live) {
    Component* c = h.Get();
    // Checked again, since an earlier call in this pass may have disabled or destroyed the
    // component.
    if (c && c->onEnableCalled_ && !c->destroyed_) Log::Guard([&] { fn(*c); });
  }
  live.clear();
  if (!nested) iterating_ = false;
}

void Scene::RunStarts() {
  // Moved out first, so components queued by a Start hook wait for the next RunStarts.
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& h : pending) {
    Component* c = h.Get();
    // A component that is switched off by now loses its place, but its next OnEnable queues it
    // again because started_ is still false.
    if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    Log::Guard([&] { c->Start(); });
  }
}

void Scene::RunUpdates() {
  ForEachLiveComponent([](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
  ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->IsAlive() || object->destroyRequested_) return;
  if (delaySeconds > 0) {
    // destroyRequested_ stays false here, so a plain Destroy can still come sooner; the timer then
    // finds an empty handle and does nothing.
    timedDestroys_.push_back({engine_.GetTime().time + delaySeconds, Weak<GameObject>(object)});
    return;
  }
  object->destroyRequested_ = true;
  object->GetScene().endOfFrameDestroys_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  component->owner_->GetScene().componentDestroys_.emplace_back(component);
}

void Scene::RunDestroys() {
  double now = engine_.GetTime().time;
  for (size_t i = 0; i < timedDestroys_.size();) {
    // An entry up to 1e-9 seconds ahead counts as due. Erasing moves the next entry into slot i,
    // so the index advances only when nothing was removed.
    if (timedDestroys_[i].at <= now + 1e-9) {
      Destroy(timedDestroys_[i].object.Get());
      timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy hooks may request more destruction: loop until nothing is left.
  while (!componentDestroys_.empty() || !endOfFrameDestroys_.empty()) {
    auto components = std::move(componentDestroys_);
    componentDestroys_.clear();
    for (auto& h : components) {
      Component* c = h.Get();
      // A component requested twice is freed by the first entry, which leaves the second handle
      // empty.
      if (!c) continue;
      GameObject& owner = *c->owner_;
      DisableComponent(*c);
      if (c->awake_) Log::Guard([&] { c->OnDestroy(); });
      c->destroyed_ = true;
      engine_.Routines().StopAllOf(*c);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objects = std::move(endOfFrameDestroys_);
    endOfFrameDestroys_.clear();
    for (auto& h : objects) DestroyImmediate(h.Get());
  }
}

// Every component of an object is disabled before its children are touched, and its own OnDestroy
// hooks run after theirs, so a parent's OnDestroy finds the children already expired. Memory is
// released later by the caller.
void Scene::DestroyTree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) DisableComponent(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (c.awake_) Log::Guard([&] { c.OnDestroy(); });
    c.destroyed_ = true;
    // Stopping routines after OnDestroy also catches any that the hook started. The life token
    // goes last, so weak handles still resolve during the hook.
    engine_.Routines().StopAllOf(c);
    c.ExpireLife();
  }
  object.ExpireLife();
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  Scene& owner = object->GetScene();
  owner.DestroyTree(*object);
  // The hooks run while the object is still in its list; only now is it unlinked and freed with
  // its subtree.
  auto detached = owner.Detach(*object);
  detached.reset();
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &object) {
      auto owned = std::move(*it);
      list.erase(it);
      object.parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

namespace {
// The setter is passed in because scene_ is private: the lambda in AttachTo has Scene's friend
// access, which this free function lacks.
void SetSceneOfTree(GameObject& object, Scene& scene, void (*assign)(GameObject&, Scene&)) {
  assign(object, scene);
  for (auto& child : object.Children()) SetSceneOfTree(*child, scene, assign);
}
}  // namespace

void Scene::AttachTo(std::unique_ptr<GameObject> object, GameObject* parent) {
  if (!object) return;
  GameObject& o = *object;
  SetSceneOfTree(o, *this, [](GameObject& g, Scene& s) { g.scene_ = &s; });
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
}

void Scene::MoveRootTo(GameObject* root, Scene& target) {
  if (!root || &root->GetScene() != this) return;
  auto owned = Detach(*root);
  target.AttachTo(std::move(owned), nullptr);
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& r : roots_) {
    if (r->Name() == name) return r.get();
    if (auto* found = r->FindChild(name)) return found;
  }
  return nullptr;
}

void Scene::Clear() {
  while (!roots_.empty()) {
    // Each root leaves the list before its hooks run, so searches no longer find it, and the loop
    // also takes roots that those hooks add.
    auto owned = std::move(roots_.front());
    roots_.erase(roots_.begin());
    if (owned->IsAlive()) DestroyTree(*owned);
  }
  // Cleared last, because the OnDestroy hooks above may still have queued requests.
  pendingStarts_.clear();
  endOfFrameDestroys_.clear();
  componentDestroys_.clear();
  timedDestroys_.clear();
}

}  // namespace engine
