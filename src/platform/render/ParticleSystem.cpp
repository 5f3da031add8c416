/*
 * Runs an emission clock and moves the particles it produces. Simulate ages, moves and removes
 * particles, then passes the stretch of cycle time just covered to EmitWindow, which turns bursts
 * and rate into a count for Emit. Emit draws each particle's start values from the system's own
 * generator, so the same seed, settings and steps repeat the same effect. Particles go on moving
 * after the cycle has ended.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void ParticleSystem::Play() {
  if (playing_) return;
  if (!seeded_) {
    // Seeding happens once, here or in Emit, whichever runs first. A later Play carries on the
    // sequence instead of repeating it, and changing the seed setting by then has no effect.
    rng_.seed(settings.seed == 0 ? 1 : settings.seed);
    seeded_ = true;
  }
  playing_ = true;
  time_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::Draw(float min, float max) {
  // A fixed value uses up no random number, so opening a range such as minSpeed..maxSpeed shifts
  // the draws that follow.
  if (max <= min) return min;
  // Our own arithmetic on the generator's words (1 .. 2^31 - 2), not a standard
  // distribution, so a particle effect looks the same with every standard library.
  const double unit = static_cast<double>(rng_() - 1) / 2147483646.0;
  return std::min(max, min + static_cast<float>((max - min) * unit));
}

Vec3 ParticleSystem::DrawDirection(Vec3 axis) {
  float len = glm::length(axis);
  axis = len > 0 ? axis / len : Vec3(0, 1, 0);
  const float spread = std::clamp(settings.spreadAngle, 0.0f, 180.0f) * kPi / 180.0f;
  // Uniform over the spherical cap around the axis.
  const float cosTheta = Draw(std::cos(spread), 1.0f);
  // Rounding could push the difference slightly below zero, and the square root would then be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = Draw(0, 2 * kPi);
  // The helper must not be parallel to the axis, or the cross product vanishes and cannot be
  // normalized; a nearly vertical axis therefore uses x.
  Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 u = glm::normalize(glm::cross(helper, axis));
  Vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    rng_.seed(settings.seed == 0 ? 1 : settings.seed);
    seeded_ = true;
  }
  // Particles beyond the limit are dropped, not postponed: with 495 alive and a limit of 500, a
  // burst of 10 yields 5.
  const int room = std::max(0, settings.maxParticles - ParticleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const Vec3 origin = transform().Position();
  const Quat rotation = transform().Rotation();
  const Vec3 axis = rotation * settings.direction;
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vec3 offset(0.0f);
    if (settings.shapeRadius > 0) {
      // Rejection sampling keeps the spread uniform inside the sphere.
      do {
        offset = Vec3(Draw(-1, 1), Draw(-1, 1), Draw(-1, 1));
      } while (glm::dot(offset, offset) > 1.0f);
      offset *= settings.shapeRadius;
    }
    p.position = origin + rotation * offset;
    p.velocity = DrawDirection(axis) * Draw(settings.minSpeed, settings.maxSpeed);
    // The lower limit keeps the division by lifetime in SizeOf and ColorOf valid.
    p.lifetime = std::max(1e-3f, Draw(settings.minLifetime, settings.maxLifetime));
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitWindow(float from, float to) {
  int count = 0;
  // The window includes its start but not its end, so a burst on the boundary between two steps
  // fires once, in the later one.
  for (const Burst& b : settings.bursts)
    if (b.time >= from && b.time < to) count += b.count;
  rateCarry_ += std::max(0.0f, settings.rateOverTime) * (to - from);
  const float whole = std::floor(rateCarry_);
  // The fraction waits for the next window: 10 per second over 0.25 s gives 2.5, so 2 now and 0.5
  // kept, then 3 the next time.
  rateCarry_ -= whole;
  count += static_cast<int>(whole);
  Emit(count);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Stops strong drag or a long step from reversing the motion: drag 3 over 0.5 s gives -0.5, held
  // at 0.
  const float keep = std::max(0.0f, 1 - settings.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + settings.gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  // A zero duration would keep the looping case below from ever finishing.
  const float duration = std::max(1e-3f, settings.duration);
  float from = time_;
  float to = time_ + dt;
  // A long step may cross the end of several looping cycles.
  while (to >= duration) {
    if (emission_) EmitWindow(from, duration);
    if (!settings.looping) {
      playing_ = false;
      time_ = duration;
      return;
    }
    // With duration 1, time 0.75 and a step of 1.5, the windows are 0.75..1, 0..1 and 0..0.25.
    to -= duration;
    from = 0;
  }
  // The clock advances even with emission off, so bursts passed meanwhile are skipped, not saved
  // up.
  if (emission_) EmitWindow(from, to);
  time_ = to;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return settings.startSize + (settings.endSize - settings.startSize) * t;
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return settings.startColor + (settings.endColor - settings.startColor) * t;
}

void ParticleSystem::OnEnable() {
  world_ = &gameObject().GetScene().GetEngine().Service<RenderWorld>();
  world_->Add(this);
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
  // A switched-off effect shows nothing; switched on again it starts afresh.
  Stop(true);
}

}  // namespace engine
