/*
 * Launches one arrow per target from the turret nearest to it and flies each in its own routine.
 * PrepareArrows validates the level and the flight time, creates the arrows and lists them in
 * `arrows`; Shoot moves one along its curve and takes it off the list at the end. That list is
 * what ShootingComplete reads, so an entry must go in before the flight starts and come out
 * however it ends.
 */
#include "grid/ArrowsManager.h"

#include <algorithm>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "core/AssetsConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "platform/core/Container.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace {
const engine::Vec3 kArcPeak(0, 5, 0);  // above the midpoint of the flight
const engine::Vec3 kAimLift(0, 2, 0);  // the arrow lands above the cell
}  // namespace

void ArrowsManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<GameplayConfiguration>());
}

void ArrowsManager::DependencyInjection(AssetsConfiguration* assets,
                                        GameplayConfiguration* gameplay) {
  assetsConfig = assets;
  gameplayConfig = gameplay;
}

engine::Transform* ArrowsManager::NearestTurret(engine::Vec3 target) const {
  engine::Transform* nearest = nullptr;
  float best = 0;
  // Empty turret entries are skipped, so the result is null only if no usable turret is listed.
  for (engine::Transform* turret : turrets) {
    if (!turret) continue;
    const float d = glm::distance(turret->Position(), target);
    if (!nearest || d < best) {  // the first listed keeps a tie
      nearest = turret;
      best = d;
    }
  }
  return nearest;
}

void ArrowsManager::PrepareArrows(const std::vector<engine::Vec3>& targets) {
  if (targets.empty()) return;
  // Checked before the first arrow leaves, so a bad level shoots nothing.
  if (!NearestTurret(targets.front()))
    throw std::logic_error("ArrowsManager on \"" + gameObject().Name() +
                           "\": the level has no turret to shoot from");
  // Written as a negated comparison so that NaN is refused too; Shoot divides by this value.
  if (!(gameplayConfig->FlyightDuration > 0))
    throw std::logic_error("GameplayConfiguration.FlyightDuration must be positive, not " +
                           std::to_string(gameplayConfig->FlyightDuration));
  engine::Scene& scene = gameObject().GetScene();
  for (const engine::Vec3& t : targets) {
    const engine::Vec3 start = NearestTurret(t)->Position();
    engine::GameObject* arrow =
        scene.Instantiate(assetsConfig->ArrowPrefab, start, engine::Quat(1, 0, 0, 0), nullptr);
    // Listed in the launching frame, so ShootingComplete is already false when PrepareArrows
    // returns.
    arrows.push_back(arrow);
    StartRoutine(Shoot(arrow, start, (start + t) * 0.5f + kArcPeak, t + kAimLift));
  }
  AudioManager::Play(Sound::ArrowRelease);
}

engine::Routine ArrowsManager::Shoot(engine::GameObject* arrow, engine::Vec3 start,
                                     engine::Vec3 mid, engine::Vec3 target) {
  // The scene can destroy the arrow while the routine waits between frames, so it is looked up
  // again after every wait.
  engine::Weak<engine::GameObject> handle(arrow);
  float time = 0;
  const float duration = gameplayConfig->FlyightDuration;
  while (time <= 1) {
    engine::GameObject* flying = handle.Get();
    if (!flying) break;  // removed with its scene
    const float c = std::clamp(time, 0.0f, 1.0f);
    // A quadratic curve with `mid` as its control point, which the arrow does not pass through:
    // halfway it is 3 units above the midpoint of turret and cell, half of the peak's 5 plus a
    // quarter of the lift's 2.
    const engine::Vec3 p = glm::mix(glm::mix(start, mid, c), glm::mix(mid, target, c), c);
    engine::Transform& t = flying->transform();
    if (time > 0) {
      // Measured from the last frame's position, so it must come before SetPosition. A step of
      // almost no length has no direction and keeps the old rotation.
      const engine::Vec3 heading = p - t.Position();
      if (glm::length(heading) > 1e-6f)
        t.SetRotation(engine::LookRotation(heading, engine::Vec3(0, 1, 0)));
    }
    t.SetPosition(p);
    // Time is a share of the flight, not seconds: a 0.02 s frame of a 0.5 s flight adds 0.04.
    time += engine::Time::DeltaTime() / duration;
    co_await engine::NextFrame();
  }
  // The pointer is only compared here, so this also works for an arrow that is already gone; a
  // leftover entry would keep ShootingComplete false.
  arrows.erase(std::remove(arrows.begin(), arrows.end(), arrow), arrows.end());
  if (engine::GameObject* landed = handle.Get()) {
    AudioManager::Play(Sound::ArrowHit);
    landed->GetScene().Destroy(landed);
  }
}
