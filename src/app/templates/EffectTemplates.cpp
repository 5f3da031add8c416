/*
 * Builds the battle's short-lived effects and registers each under its template name. A builder
 * starts from particle settings, mostly a single burst, adjusts and colours them, then puts the
 * main system on the root and further ones on children. Solid pieces such as flashes, the bolt and
 * the helmet sit on children that remove themselves early, so the particles beside them can play
 * on. Only the death puff and the combo burst also set a timer on the root.
 */
#include "app/templates/EffectTemplates.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "app/templates/ModelParts.h"
#include "grid/DebrisMotion.h"
#include "grid/DestroyGO.h"
#include "grid/TrailEmitter.h"
#include "platform/render/Primitives.h"
#include "types/MatColor.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Primitives;
using engine::PrimitiveType;
using engine::Vec3;
using engine::Vec4;

namespace {

// The colours of the enemies' bodies, in MatColor order.
Vec4 ColourOf(MatColor color) {
  // Indexed by the enum's value, so a change to the order of MatColor has to be made here too. A
  // value outside 0 to 4 falls back to white.
  static const unsigned rgb[] = {0x3A86FF, 0x2EC46D, 0x9B5DE5, 0xF94144, 0xFFC43D};
  const int i = static_cast<int>(color);
  return ModelParts::Hex(i >= 0 && i < 5 ? rgb[i] : 0xFFFFFF);
}

// Common start for the effects: `count` particles at time 0, thrown out in a wide spread. Callers
// override what differs; fields not set here keep the defaults of Settings.
ParticleSystem::Settings Burst(int count, float minSpeed, float maxSpeed, float minLife,
                               float maxLife) {
  ParticleSystem::Settings s;
  s.duration = 0.1f;
  s.bursts = {{0, count}};
  s.minSpeed = minSpeed;
  s.maxSpeed = maxSpeed;
  s.minLifetime = minLife;
  s.maxLifetime = maxLife;
  s.spreadAngle = 180;
  // The cap equals the burst, so a caller that emits more than `count` must raise it, as
  // ComboBurst does.
  s.maxParticles = count;
  return s;
}

// Callers here pass an end colour with zero alpha, so particles fade out instead of vanishing at
// full strength.
void Colours(ParticleSystem::Settings& s, Vec4 from, Vec4 to) {
  s.startColor = from;
  s.endColor = to;
}

// A child that removes itself after `seconds` of game time.
GameObject* ShortLived(GameObject& parent, const char* name, float seconds,
                       Vec3 position = Vec3(0.0f)) {
  // The timer sits on the child, so its removal leaves the root and the other children playing.
  GameObject* part = ModelParts::Group(parent, name, position);
  auto* self = part->AddComponent<DestroyGO>();
  self->time = seconds;
  return part;
}

// Particles on a child of their own, so several systems can make one effect.
ParticleSystem* Emitter(GameObject& parent, const char* name, const ParticleSystem::Settings& s,
                        Vec3 position = Vec3(0.0f)) {
  GameObject* part = ModelParts::Group(parent, name, position);
  return ModelParts::Particles(*part, s);
}

// Stops the effect's first particle system after `seconds` and removes the
// effect as long again after that.
void FadeOut(GameObject& root, float seconds) {
  auto* self = root.AddComponent<DestroyGO>();
  self->Particle = true;
  self->time = seconds;
}

// A zig-zag of thin glowing bars from `top` down to `bottom` in the XY plane.
engine::MeshRef BoltMesh() {
  // Built on the first call and shared by every later strike, so the mesh must not be altered for
  // one effect.
  static const engine::MeshRef mesh = [] {
    auto m = std::make_shared<engine::Mesh>("StrikeBolt");
    const Vec3 points[] = {{0, 6, 0},        {0.35f, 4.7f, 0},  {-0.25f, 3.4f, 0}, {0.3f, 2.1f, 0},
                           {-0.2f, 0.8f, 0}, {0.15f, -0.4f, 0}, {0, -1.9f, 0}};
    // Seven points make six bars, each joining a point to the next.
    for (int i = 0; i + 1 < 7; ++i) {
      const Vec3 a = points[i], b = points[i + 1];
      const Vec3 d = b - a;
      const float length = glm::length(d);
      // The extra 0.04 pushes each end 0.02 past its point, which closes the gaps at the bends.
      auto bar = Primitives::Cube(Vec3(0.09f, length + 0.04f, 0.09f));
      // Turning +y by an angle about z gives (-sin, cos), hence the negated x. The first bar runs
      // along (0.35, -1.3) and gets about -165 degrees.
      const float angle = std::atan2(-d.x, d.y);
      glm::mat4 at = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f);
      // The bar is turned about its own centre first and then moved to the midpoint; the other
      // order would swing it around the origin.
      m->Append(*bar, glm::rotate(at, angle, Vec3(0, 0, 1)));
    }
    return engine::MeshRef(m);
  }();
  return mesh;
}

}  // namespace

void EffectTemplates::DeathPuff(GameObject& root, MatColor color) {
  const Vec4 c = ColourOf(color);
  // Bits of the enemy's colour thrown out and falling, and a white puff.
  ParticleSystem::Settings bits = Burst(26, 1.6f, 3.2f, 0.45f, 0.8f);
  bits.shapeRadius = 0.25f;
  bits.gravity = Vec3(0, -4, 0);
  bits.drag = 1.5f;
  bits.startSize = 0.26f;
  bits.endSize = 0.04f;
  // The end keeps the same red, green and blue and drops only the alpha, so the bits fade without
  // shifting hue.
  Colours(bits, c, Vec4(c.r, c.g, c.b, 0));
  ModelParts::Particles(root, bits);

  ParticleSystem::Settings puff = Burst(8, 0.4f, 0.9f, 0.6f, 0.9f);
  puff.shapeRadius = 0.2f;
  puff.startSize = 0.35f;
  puff.endSize = 0.6f;
  Colours(puff, Vec4(1, 1, 1, 0.7f), Vec4(1, 1, 1, 0));
  puff.seed = 7;
  Emitter(root, "Puff", puff);
  // Stopped at 0.6 and removed at 1.2 seconds, after the longest lives of 0.8 for the bits and 0.9
  // for the puff.
  FadeOut(root, 0.6f);
}

void EffectTemplates::ComboBurst(GameObject& root) {
  // Gold and white sparks flung up and out, falling as they fade; no bursts
  // of its own: the grid emits as many as the combo's tier earns.
  ParticleSystem::Settings sparks = Burst(0, 3.0f, 6.5f, 0.5f, 1.0f);
  // Burst(0, ...) leaves an entry of zero particles and a cap of zero; the entry is dropped here
  // and the cap raised below, or there would be no room for the grid's sparks.
  sparks.bursts.clear();
  sparks.maxParticles = 200;
  sparks.direction = Vec3(0, 1, 0);
  sparks.spreadAngle = 70;
  sparks.shapeRadius = 0.3f;
  sparks.gravity = Vec3(0, -9, 0);
  sparks.drag = 0.8f;
  sparks.startSize = 0.22f;
  sparks.endSize = 0.06f;
  sparks.additive = true;
  sparks.seed = 11;
  Colours(sparks, ModelParts::Hex(0xFFE066), ModelParts::Hex(0xFFFFFF, 0));
  ModelParts::Particles(root, sparks);
  // Sparks live at most one second, so even those emitted just before the stop at 1.0 can finish
  // before removal at 2.0.
  FadeOut(root, 1.0f);
}

void EffectTemplates::FireExplosion(GameObject& root) {
  // One material serves all fire flashes, so changing it for one explosion would change the others
  // on screen.
  static const engine::MaterialRef flash =
      ModelParts::Material("FireFlash", ModelParts::Hex(0xFFB703), "glow", 2.0f);
  GameObject* ball = ShortLived(root, "Flash", 0.12f);
  ModelParts::Part(*ball, "Ball", Primitives::Shared(PrimitiveType::Sphere), Vec3(0.0f), Vec3(1.5f),
                   flash);

  ParticleSystem::Settings fire = Burst(40, 2, 5, 0.3f, 0.6f);
  fire.drag = 2;
  fire.startSize = 0.38f;
  fire.endSize = 0.1f;
  fire.additive = true;
  Colours(fire, ModelParts::Hex(0xFFE066), ModelParts::Hex(0xD62828, 0));
  ModelParts::Particles(root, fire);

  // Smoke lives longest here, up to 1.3 seconds, which fits within the two seconds the spawner
  // allows. Its gravity points up, so it rises while the debris falls.
  ParticleSystem::Settings smoke = Burst(14, 0.5f, 1.5f, 0.8f, 1.3f);
  smoke.gravity = Vec3(0, 0.8f, 0);
  smoke.startSize = 0.4f;
  smoke.endSize = 0.9f;
  smoke.seed = 3;
  Colours(smoke, ModelParts::Hex(0x4A4E69, 0.8f), ModelParts::Hex(0x22223B, 0));
  Emitter(root, "Smoke", smoke);

  ParticleSystem::Settings debris = Burst(12, 3, 5, 0.6f, 1.0f);
  debris.gravity = Vec3(0, -9, 0);
  debris.startSize = 0.12f;
  debris.endSize = 0.08f;
  debris.seed = 5;
  Colours(debris, ModelParts::Hex(0x2B2D42), ModelParts::Hex(0x2B2D42, 0));
  Emitter(root, "Debris", debris);
}

void EffectTemplates::LightningExplosion(GameObject& root) {
  static const engine::MaterialRef flash =
      ModelParts::Material("LightningFlash", ModelParts::Hex(0xCFE8FF), "glow", 2.2f);
  GameObject* ball = ShortLived(root, "Flash", 0.1f);
  ModelParts::Part(*ball, "Ball", Primitives::Shared(PrimitiveType::Sphere), Vec3(0.0f), Vec3(1.2f),
                   flash);
  // The ring is a separate child because it outlasts the ball, 0.18 against 0.1 seconds.
  GameObject* ring = ShortLived(root, "Shock", 0.18f, Vec3(0, -1, 0));
  ModelParts::Part(*ring, "Ring", Primitives::Shared(PrimitiveType::Ring), Vec3(0.0f),
                   Vec3(3.0f, 1, 3.0f), flash);

  ParticleSystem::Settings sparks = Burst(36, 3, 6, 0.2f, 0.45f);
  sparks.drag = 3;
  sparks.startSize = 0.16f;
  sparks.endSize = 0.02f;
  sparks.additive = true;
  Colours(sparks, ModelParts::Hex(0xFFFFFF), ModelParts::Hex(0x5AA9FF, 0));
  ModelParts::Particles(root, sparks);
}

void EffectTemplates::LightningStrike(GameObject& root) {
  // The bolt reaches from the sky down to the struck enemy's feet, two units
  // below the effect, and flickers out quickly.
  static const engine::MaterialRef bolt =
      ModelParts::Material("StrikeBolt", ModelParts::Hex(0xE9F5FF), "glow", 2.5f);
  GameObject* flash = ShortLived(root, "Bolt", 0.2f);
  ModelParts::Part(*flash, "Bar", BoltMesh(), Vec3(0.0f), Vec3(1.0f), bolt);

  ParticleSystem::Settings sparks = Burst(18, 1.5f, 3.5f, 0.2f, 0.4f);
  sparks.drag = 2;
  sparks.startSize = 0.12f;
  sparks.endSize = 0.02f;
  sparks.additive = true;
  Colours(sparks, ModelParts::Hex(0xFFF36B), ModelParts::Hex(0x5AA9FF, 0));
  // Placed halfway down to the struck enemy's feet. The sparks live up to 0.4 seconds, twice as
  // long as the bolt, so they must not be its children.
  Emitter(root, "Sparks", sparks, Vec3(0, -1, 0));
}

void EffectTemplates::IceTrail(GameObject& root) {
  static const engine::MaterialRef shard =
      ModelParts::Material("TrailShard", ModelParts::Hex(0xDDF6FF, 0.9f), "glow", 1.2f);
  // Frost left along the whole way, drifting down and melting.
  ParticleSystem::Settings frost;
  // Nothing plays by itself: the frost is laid by distance through the TrailEmitter added below.
  frost.playOnAwake = false;
  frost.minLifetime = 0.8f;
  frost.maxLifetime = 1.4f;
  frost.minSpeed = 0.2f;
  frost.maxSpeed = 0.6f;
  frost.spreadAngle = 180;
  frost.shapeRadius = 0.3f;
  frost.gravity = Vec3(0, -1.5f, 0);
  frost.drag = 1;
  frost.startSize = 0.22f;
  frost.endSize = 0.04f;
  // At 14 particles per unit, 400 cover about 28 units of trail alive at once; raise both
  // together.
  frost.maxParticles = 400;
  Colours(frost, ModelParts::Hex(0xCCF2FF, 0.95f), ModelParts::Hex(0x99DDFF, 0));
  ModelParts::Particles(root, frost);
  root.AddComponent<TrailEmitter>()->particlesPerUnit = 14;

  // Only the shard goes after 0.35 seconds; the frost is on the root and melts for up to 1.4.
  GameObject* head = ShortLived(root, "Shard", 0.35f);
  ModelParts::Part(*head, "Crystal", Primitives::Shared(PrimitiveType::Cone), Vec3(0.0f),
                   Vec3(0.3f, 0.6f, 0.3f), shard, engine::Euler(90, 0, 0));
}

void EffectTemplates::HelmetParticle(GameObject& root) {
  // The helmet tumbles off, lands and goes before the effect's time is up.
  GameObject* helmet = ShortLived(root, "Helmet", 1.4f);
  ModelParts::Helmet(*helmet, "Model", Vec3(0.0f));
  // The motion sits on the parent of the helmet's model, so the whole helmet moves while the
  // sparks on the root stay at the point of impact.
  helmet->AddComponent<DebrisMotion>();

  ParticleSystem::Settings clang = Burst(10, 1.5f, 3, 0.2f, 0.35f);
  clang.startSize = 0.1f;
  clang.endSize = 0.02f;
  clang.additive = true;
  Colours(clang, ModelParts::Hex(0xFFFFFF), ModelParts::Hex(0xC9A227, 0));
  ModelParts::Particles(root, clang);
}

void EffectTemplates::Register(engine::TemplateRegistry& registry) {
  const std::pair<const char*, MatColor> puffs[] = {
      {TemplateNames::DEATH_PUFF_BLUE, MatColor::Blue},
      {TemplateNames::DEATH_PUFF_GREEN, MatColor::Green},
      {TemplateNames::DEATH_PUFF_PURPLE, MatColor::Purple},
      {TemplateNames::DEATH_PUFF_RED, MatColor::Red},
      {TemplateNames::DEATH_PUFF_YELLOW, MatColor::Yellow},
  };
  for (const auto& [name, color] : puffs) {
    // Captured by value, since the builder runs after this loop has ended; the plain copy also
    // avoids capturing a structured binding, which C++17 does not allow.
    const MatColor c = color;
    registry.Register(name, [c](GameObject& root) { DeathPuff(root, c); });
  }
  registry.Register(TemplateNames::FIRE_EXPLOSION, [](GameObject& root) { FireExplosion(root); });
  registry.Register(TemplateNames::LIGHTNING_EXPLOSION,
                    [](GameObject& root) { LightningExplosion(root); });
  registry.Register(TemplateNames::LIGHTNING_STRIKE,
                    [](GameObject& root) { LightningStrike(root); });
  registry.Register(TemplateNames::ICE_TRAIL, [](GameObject& root) { IceTrail(root); });
  registry.Register(TemplateNames::HELMET_PARTICLE, [](GameObject& root) { HelmetParticle(root); });
  registry.Register(TemplateNames::COMBO_BURST, [](GameObject& root) { ComboBurst(root); });
}
