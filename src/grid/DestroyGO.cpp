/*
 * Removes an effect on a timer started by OnEnable. With Particle set there are two waits in a
 * row, so a time of 1 destroys the object after two seconds.
 */
#include "grid/DestroyGO.h"

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void DestroyGO::Awake() { particleSystem = GetComponentInChildren<engine::ParticleSystem>(true); }

void DestroyGO::OnEnable() {
  if (Particle)
    Invoke([this] { DestroyParticle(); }, time);
  else
    Invoke([this] { DestroyGONow(); }, time);
}

void DestroyGO::DestroyParticle() {
  // Without a particle system only a warning is logged; the destruction is still scheduled.
  if (particleSystem)
    particleSystem->SetEmission(false);
  else
    engine::Log::Warning("DestroyGO on \"" + gameObject().Name() +
                         "\" should stop particles but the effect has no particle system");
  Invoke([this] { DestroyGONow(); }, time);
}

void DestroyGO::DestroyGONow() { gameObject().GetScene().Destroy(&gameObject()); }
