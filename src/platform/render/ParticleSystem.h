#pragma once
// Simple CPU particles: puffs, sparks, snow and explosion debris. Particles
// are emitted at the object (inside a sphere of `shapeRadius`) in a cone
// around the local `direction`, in bursts at set times and at a steady rate,
// and live in world space: moving the emitter leaves emitted particles where
// they are. Turning emission off stops new particles; those already emitted
// live out their lifetime. Stepped once a frame on scaled time, with or
// without a window.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {

class RenderWorld;

class ParticleSystem : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds after Play
    int count = 10;
  };
  struct Settings {
    float duration = 1;  // one cycle of bursts and rate emission
    bool looping = false;
    bool playOnAwake = true;  // plays whenever the component is switched on
    float rateOverTime = 0;   // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 500;
    float minLifetime = 1, maxLifetime = 1;
    float minSpeed = 1, maxSpeed = 1;
    Vec3 direction{0, 1, 0};  // local to the emitter
    float spreadAngle = 30;   // degrees from `direction`; 180 is every way
    float shapeRadius = 0;
    Vec3 gravity{0, 0, 0};  // world acceleration
    float drag = 0;         // share of speed lost per second
    float startSize = 0.2f, endSize = 0.2f;
    Vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    bool additive = false;  // glowing sparks add light instead of covering
    uint32_t seed = 1;      // each system has its own draws, apart from the game's
  };
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  ParticleSystem() = default;
  explicit ParticleSystem(Settings s) : settings(std::move(s)) {}

  Settings settings;

  // Starts a cycle from its beginning (nothing happens while one is playing).
  void Play();
  // Ends the cycle: no more emission; with `clear` the particles go at once.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // The emission switch: off stops new particles, the living ones go on.
  void SetEmission(bool enabled) { emission_ = enabled; }
  bool EmissionEnabled() const { return emission_; }

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emission_; }
  // Playing or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float SizeOf(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;

  // One step: ages and moves the particles, removes the dead, then emits.
  void Simulate(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitWindow(float from, float to);  // bursts and rate within the cycle window
  float Draw(float min, float max);
  Vec3 DrawDirection(Vec3 axis);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emission_ = true;
  float time_ = 0;
  float rateCarry_ = 0;
  std::minstd_rand rng_{1};
  bool seeded_ = false;
  RenderWorld* world_ = nullptr;
};

}  // namespace engine
