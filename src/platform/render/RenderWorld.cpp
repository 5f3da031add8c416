#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
  // After routines: an effect started by this frame's Update or routine emits
  // in the same frame.
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines,
                                     [this] { StepParticles(engine_.GetTime().deltaTime); });
}

RenderWorld::~RenderWorld() { engine_.RemoveFrameSystem(systemId_); }

void RenderWorld::Add(MeshRenderer* renderer) { AddOnce(renderers_, renderer); }
void RenderWorld::Remove(MeshRenderer* renderer) { RemoveItem(renderers_, renderer); }
void RenderWorld::Add(Light* light) { AddOnce(lights_, light); }
void RenderWorld::Remove(Light* light) { RemoveItem(lights_, light); }
void RenderWorld::Add(ParticleSystem* system) { AddOnce(particleSystems_, system); }
void RenderWorld::Remove(ParticleSystem* system) { RemoveItem(particleSystems_, system); }

int RenderWorld::ParticleCount() const {
  int total = 0;
  for (ParticleSystem* s : particleSystems_) total += s->ParticleCount();
  return total;
}

void RenderWorld::StepParticles(float deltaSeconds) {
  // Copy: a system's step never removes one, but stay safe if it ever does.
  auto systems = particleSystems_;
  for (ParticleSystem* s : systems) s->Simulate(deltaSeconds);
}

}  // namespace engine
