#pragma once
// What there is to draw: every enabled mesh renderer, light and particle
// system of the engine's loaded scenes, in the order they were switched on.
// Components add and remove themselves; the world also steps the particles
// once a frame, so effects run the same with and without a window.
#include <vector>

namespace engine {

class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderWorld {
 public:
  explicit RenderWorld(Engine& engine);
  ~RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  void Add(Light* light);
  void Remove(Light* light);
  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);

  const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
  // The first light switched on that is still on; nullptr when there is none.
  Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
  // Live particles over every system.
  int ParticleCount() const;

  // Advances every particle system by `deltaSeconds` (the frame does this).
  void StepParticles(float deltaSeconds);

 private:
  Engine& engine_;
  int systemId_ = 0;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace engine
