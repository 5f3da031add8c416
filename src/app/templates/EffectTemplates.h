#pragma once
// The effects of an elimination: a death puff per colour, the fire and
// lightning explosions, the lightning strike, the ice trail and the helmet
// knocked off a viking. Each is a short burst; the effect spawner removes it
// two seconds after it appears, and the parts that should go sooner (flashes,
// the bolt) remove themselves.
#include "platform/scene/Template.h"
#include "types/MatColor.h"

namespace engine {
class GameObject;
}

class EffectTemplates {
 public:
  static void Register(engine::TemplateRegistry& registry);

  static void DeathPuff(engine::GameObject& root, MatColor color);
  static void FireExplosion(engine::GameObject& root);
  static void ComboBurst(engine::GameObject& root);
  static void LightningExplosion(engine::GameObject& root);
  static void LightningStrike(engine::GameObject& root);
  static void IceTrail(engine::GameObject& root);
  static void HelmetParticle(engine::GameObject& root);
};
