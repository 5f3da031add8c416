#include "app/templates/EnemyTemplate.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/templates/ModelParts.h"
#include "enemies/ColorMark.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyRig.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "types/Layers.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::MeshRenderer;
using engine::Primitives;
using engine::PrimitiveType;
using engine::Vec3;
using engine::Vec4;

namespace {

// ---- Looks shared by every enemy ----

const MaterialRef& PlainBody() {
  static const MaterialRef m = ModelParts::Material("EnemyBody", ModelParts::Hex(0xE6E6E6));
  return m;
}
const MaterialRef& PlainHead() {
  static const MaterialRef m = ModelParts::Material("EnemyHead", ModelParts::Hex(0xCFCFCF));
  return m;
}
const MaterialRef& PlainGlow() {
  static const MaterialRef m =
      ModelParts::Material("EnemyGlow", ModelParts::Hex(0xF4F8FF), "glow", 0.8f);
  return m;
}
const MaterialRef& Eye() {
  static const MaterialRef m = ModelParts::Material("Eye", ModelParts::Hex(0xFFFFFF), "unlit");
  return m;
}
const MaterialRef& Pupil() {
  static const MaterialRef m = ModelParts::Material("Pupil", ModelParts::Hex(0x1B1B1E), "unlit");
  return m;
}

// The figures are a few dozen pixels tall and come by the hundred: their round
// parts are cut coarser than the shared primitives (same sizes), which keeps
// a full battlefield's triangles within a frame. Where a part stands smaller
// on the screen than a finger's width (every figure of a phone-sized
// battlefield) an even coarser cut stands in, its facets under a pixel; at
// the size of a phone's figures (limbs about 25 pixels, heads about 30, by the
// scaled bounds' diagonal) coarser again, where a limb's rounded end is one
// ring and a head eight-sided, which only shows under a magnifier; the eyes,
// a few pixels across, coarser still.
constexpr float kCoarseBelowPixels = 40.0f;
constexpr float kSmallLimbBelowPixels = 30.0f;
constexpr float kSmallHeadBelowPixels = 34.0f;
constexpr float kTinyBelowPixels = 8.0f;
MeshRef Capsule() {
  static const MeshRef mesh = [] {
    auto fine = Primitives::Capsule(0.5f, 2.0f, 8, 2);
    auto coarse = Primitives::Capsule(0.5f, 2.0f, 6, 2);
    coarse->SetCoarser(Primitives::Capsule(0.5f, 2.0f, 6, 1), kSmallLimbBelowPixels);
    fine->SetCoarser(coarse, kCoarseBelowPixels);
    return MeshRef(fine);
  }();
  return mesh;
}
MeshRef Sphere() {
  static const MeshRef mesh = [] {
    auto fine = Primitives::Sphere(0.5f, 12, 8);
    auto coarse = Primitives::Sphere(0.5f, 10, 6);
    auto small = Primitives::Sphere(0.5f, 8, 5);
    small->SetCoarser(Primitives::Sphere(0.5f, 6, 4), kTinyBelowPixels);
    coarse->SetCoarser(small, kSmallHeadBelowPixels);
    fine->SetCoarser(coarse, kCoarseBelowPixels);
    return MeshRef(fine);
  }();
  return mesh;
}
MeshRef Cube() { return Primitives::Shared(PrimitiveType::Cube); }
MeshRef Cylinder() { return Primitives::Shared(PrimitiveType::Cylinder); }

// Two six-sided cones base to base: a faceted crystal, tips at y = ±0.5.
const MeshRef& Crystal() {
  static const MeshRef mesh = [] {
    auto m = std::make_shared<engine::Mesh>("Crystal");
    auto cone = Primitives::Cone(0.5f, 0.5f, 6);
    m->Append(*cone, glm::translate(glm::mat4(1.0f), Vec3(0, 0.25f, 0)));
    m->Append(*cone, glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(0, -0.25f, 0)),
                                 glm::radians(180.0f), Vec3(1, 0, 0)));
    return MeshRef(m);
  }();
  return mesh;
}
const MeshRef& FacetedHead() {
  static const MeshRef mesh = Primitives::Sphere(0.5f, 7, 4);
  return mesh;
}
const MeshRef& Prism() {
  static const MeshRef mesh = Primitives::Cylinder(0.5f, 1.0f, 6);
  return mesh;
}
// A zig-zag bolt in the XY plane, about 0.3 high.
const MeshRef& Bolt() {
  static const MeshRef mesh = [] {
    auto m = std::make_shared<engine::Mesh>("Bolt");
    auto bar = Primitives::Cube(Vec3(0.05f, 0.14f, 0.02f));
    const Vec3 at[] = {{0.03f, 0.1f, 0}, {-0.005f, 0.0f, 0}, {0.03f, -0.1f, 0}};
    const float tilt[] = {-35, 50, -35};
    for (int i = 0; i < 3; ++i)
      m->Append(*bar, glm::rotate(glm::translate(glm::mat4(1.0f), at[i]), glm::radians(tilt[i]),
                                  Vec3(0, 0, 1)));
    return MeshRef(m);
  }();
  return mesh;
}

// ---- A figure with a rig ----

struct Proportions {
  float hipY = 0.5f, hipX = 0.09f, legLength = 0.5f, legRadius = 0.06f;
  float torsoLength = 0.5f, torsoRadius = 0.1f;
  float headRadius = 0.19f;
  float shoulderX = 0.17f, armLength = 0.46f, armRadius = 0.05f;
};

struct Figure {
  GameObject* model = nullptr;
  GameObject* upper = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* head = nullptr;
  engine::Animator* animator = nullptr;
  EnemyRig* rig = nullptr;
};

// Scale that makes the shared capsule (radius 0.5, length 2) a limb.
Vec3 LimbScale(float radius, float length) { return Vec3(radius * 2, length * 0.5f, radius * 2); }

MeshRenderer* Limb(GameObject& pivot, const MeshRef& mesh, float radius, float length,
                   const MaterialRef& material, bool prism) {
  const Vec3 scale = prism ? Vec3(radius * 2, length, radius * 2) : LimbScale(radius, length);
  return ModelParts::Part(pivot, "Limb", mesh, Vec3(0, -length * 0.5f, 0), scale, material);
}

// Legs at the hips, the upper body pivoting on them, arms at the shoulders.
// The torso (and head, when given) are the caller's to add onto `upper`.
Figure MakeFigure(GameObject& root, const char* name, const Proportions& p, const MeshRef& limbMesh,
                  bool prismLimbs, const MaterialRef& limbMaterial) {
  Figure f;
  f.model = ModelParts::Group(root, name, Vec3(0, 0, Enemy::FIGURE_FORWARD));
  f.upper = ModelParts::Group(*f.model, "Upper", Vec3(0, p.hipY, 0));
  f.animator = f.model->AddComponent<engine::Animator>();
  EnemyTemplate::AddStates(*f.animator);
  f.rig = f.model->AddComponent<EnemyRig>();
  f.rig->animator = f.animator;
  f.rig->upper = &f.upper->transform();

  GameObject* leftLeg = ModelParts::Group(*f.model, "LegLeft", Vec3(-p.hipX, p.hipY, 0));
  GameObject* rightLeg = ModelParts::Group(*f.model, "LegRight", Vec3(p.hipX, p.hipY, 0));
  GameObject* leftArm =
      ModelParts::Group(*f.upper, "ArmLeft", Vec3(-p.shoulderX, p.torsoLength - 0.04f, 0));
  GameObject* rightArm =
      ModelParts::Group(*f.upper, "ArmRight", Vec3(p.shoulderX, p.torsoLength - 0.04f, 0));
  f.rig->leftLeg = &leftLeg->transform();
  f.rig->rightLeg = &rightLeg->transform();
  f.rig->leftArm = &leftArm->transform();
  f.rig->rightArm = &rightArm->transform();
  f.rig->limbs = {Limb(*leftLeg, limbMesh, p.legRadius, p.legLength, limbMaterial, prismLimbs),
                  Limb(*rightLeg, limbMesh, p.legRadius, p.legLength, limbMaterial, prismLimbs),
                  Limb(*leftArm, limbMesh, p.armRadius, p.armLength, limbMaterial, prismLimbs),
                  Limb(*rightArm, limbMesh, p.armRadius, p.armLength, limbMaterial, prismLimbs)};
  return f;
}

MeshRenderer* Torso(Figure& f, const Proportions& p, const MaterialRef& material) {
  MeshRenderer* body = ModelParts::Part(
      *f.upper, "Body", Capsule(), Vec3(0, p.torsoLength * 0.5f, 0),
      LimbScale(p.torsoRadius, p.torsoLength), material, engine::Quat(1, 0, 0, 0), true);
  body->SetShadowRadius(0.3f);
  return body;
}

MeshRenderer* RoundHead(Figure& f, const Proportions& p, const MaterialRef& material) {
  return ModelParts::Part(*f.upper, "Head", Sphere(),
                          Vec3(0, p.torsoLength + p.headRadius * 0.95f, 0), Vec3(p.headRadius * 2),
                          material);
}

void Eyes(GameObject& parent, Vec3 centre, float apart, float size) {
  for (float side : {-1.0f, 1.0f}) {
    ModelParts::Part(parent, "Eye", Sphere(), centre + Vec3(side * apart, 0, 0), Vec3(size), Eye());
    ModelParts::Part(parent, "Pupil", Sphere(), centre + Vec3(side * apart, 0, size * 0.35f),
                     Vec3(size * 0.5f), Pupil());
  }
}

// The plain stick figure: round head, thin capsule limbs.
Figure Stickman(GameObject& root) {
  Proportions p;
  Figure f = MakeFigure(root, "stickman", p, Capsule(), false, PlainBody());
  f.body = Torso(f, p, PlainBody());
  f.head = RoundHead(f, p, PlainHead());
  f.rig->skin = f.body;
  return f;
}

// A round black bomb on short legs, with a fuse and a spark on top.
Figure Bomberman(GameObject& root) {
  static const MaterialRef shell = ModelParts::Material("BombShell", ModelParts::Hex(0x2B2D42));
  static const MaterialRef cap = ModelParts::Material("BombCap", ModelParts::Hex(0x8D99AE));
  static const MaterialRef fuse = ModelParts::Material("BombFuse", ModelParts::Hex(0xC8A26B));
  static const MaterialRef spark =
      ModelParts::Material("BombSpark", ModelParts::Hex(0xFFB703), "glow", 1.6f);
  Proportions p;
  p.hipY = 0.3f;
  p.legLength = 0.3f;
  p.legRadius = 0.07f;
  p.hipX = 0.14f;
  p.torsoLength = 0.62f;
  p.shoulderX = 0.36f;
  p.armLength = 0.3f;
  p.armRadius = 0.06f;
  Figure f = MakeFigure(root, "bomberman", p, Capsule(), false, shell);
  f.body = ModelParts::Part(*f.upper, "Body", Sphere(), Vec3(0, 0.34f, 0), Vec3(0.74f), shell,
                            engine::Quat(1, 0, 0, 0), true);
  f.body->SetShadowRadius(0.36f);
  ModelParts::Part(*f.upper, "Cap", Cylinder(), Vec3(0, 0.72f, 0), Vec3(0.16f, 0.08f, 0.16f), cap);
  ModelParts::Part(*f.upper, "Fuse", Cylinder(), Vec3(0.04f, 0.84f, 0), Vec3(0.04f, 0.2f, 0.04f),
                   fuse, engine::Euler(0, 0, -25));
  GameObject* tip = ModelParts::Group(*f.upper, "Spark", Vec3(0.09f, 0.95f, 0));
  ModelParts::Part(*tip, "Glow", Sphere(), Vec3(0.0f), Vec3(0.12f), spark);
  engine::ParticleSystem::Settings s;
  s.looping = true;
  s.rateOverTime = 14;
  s.minLifetime = 0.25f;
  s.maxLifetime = 0.45f;
  s.minSpeed = 0.6f;
  s.maxSpeed = 1.4f;
  s.spreadAngle = 70;
  s.gravity = Vec3(0, -2, 0);
  s.startSize = 0.07f;
  s.endSize = 0.01f;
  s.startColor = ModelParts::Hex(0xFFE066);
  s.endColor = ModelParts::Hex(0xFB8500, 0);
  s.additive = true;
  s.maxParticles = 24;
  ModelParts::Particles(*tip, s);
  Eyes(*f.upper, Vec3(0, 0.42f, 0.33f), 0.11f, 0.1f);
  f.rig->skin = f.body;
  return f;
}

// The lightning figure: glowing body and head, a bolt across the chest and
// spiky hair crackling on top.
Figure Electro(GameObject& root) {
  static const MaterialRef boltLight =
      ModelParts::Material("Bolt", ModelParts::Hex(0xFFF36B), "glow", 1.8f);
  Proportions p;
  p.torsoRadius = 0.11f;
  Figure f = MakeFigure(root, "electro", p, Capsule(), false, PlainGlow());
  f.body = Torso(f, p, PlainGlow());
  f.head = RoundHead(f, p, PlainGlow());
  ModelParts::Part(*f.upper, "ChestBolt", Bolt(),
                   Vec3(0, p.torsoLength * 0.55f, p.torsoRadius + 0.01f), Vec3(1.0f), boltLight);
  static const MeshRef spike = Primitives::Cone(0.5f, 1.0f, 8);
  const float crown = p.torsoLength + p.headRadius * 1.7f;
  for (int i = 0; i < 3; ++i) {
    const float side = static_cast<float>(i - 1);
    ModelParts::Part(*f.upper, "Spike", spike, Vec3(side * 0.08f, crown, 0),
                     Vec3(0.07f, 0.16f, 0.07f), boltLight, engine::Euler(0, 0, -side * 30));
  }
  f.rig->skin = f.body;
  return f;
}

// The ice figure: a crystal body and faceted head, prism limbs, shards on the
// shoulders, all pale and see-through.
Figure IceFigure(GameObject& root) {
  static const MaterialRef crystal =
      ModelParts::Material("IceCrystal", ModelParts::Hex(0xCDEFFF, 0.82f));
  static const MaterialRef core =
      ModelParts::Material("IceCore", ModelParts::Hex(0x8FD3FF, 0.9f), "glow", 0.5f);
  Proportions p;
  p.torsoRadius = 0.14f;
  p.legRadius = 0.065f;
  p.armRadius = 0.055f;
  Figure f = MakeFigure(root, "ice", p, Prism(), true, crystal);
  f.body =
      ModelParts::Part(*f.upper, "Body", Crystal(), Vec3(0, p.torsoLength * 0.5f, 0),
                       Vec3(0.3f, p.torsoLength, 0.26f), crystal, engine::Quat(1, 0, 0, 0), true);
  f.body->SetShadowRadius(0.3f);
  ModelParts::Part(*f.upper, "Core", Crystal(), Vec3(0, p.torsoLength * 0.5f, 0),
                   Vec3(0.14f, p.torsoLength * 0.6f, 0.12f), core);
  f.head = ModelParts::Part(*f.upper, "Head", FacetedHead(),
                            Vec3(0, p.torsoLength + p.headRadius * 0.95f, 0),
                            Vec3(p.headRadius * 2), crystal);
  for (float side : {-1.0f, 1.0f})
    ModelParts::Part(*f.upper, "Shard", Crystal(), Vec3(side * 0.2f, p.torsoLength + 0.02f, 0),
                     Vec3(0.07f, 0.24f, 0.07f), core, engine::Euler(0, 0, -side * 35));
  f.rig->skin = f.body;
  return f;
}

// A sturdier figure with a horned helmet, a beard and a round shield.
Figure Viking(GameObject& root) {
  static const MaterialRef beard = ModelParts::Material("Beard", ModelParts::Hex(0xD9822B));
  static const MaterialRef wood = ModelParts::Material("ShieldWood", ModelParts::Hex(0x8B5A2B));
  static const MaterialRef boss = ModelParts::Material("ShieldBoss", ModelParts::Hex(0xB0B7C3));
  Proportions p;
  p.torsoRadius = 0.14f;
  p.legRadius = 0.07f;
  p.armRadius = 0.06f;
  p.shoulderX = 0.2f;
  Figure f = MakeFigure(root, "viking", p, Capsule(), false, PlainBody());
  f.body = Torso(f, p, PlainBody());
  f.head = RoundHead(f, p, PlainHead());
  const float headY = p.torsoLength + p.headRadius * 0.95f;
  ModelParts::Helmet(*f.upper, "Helmet", Vec3(0, headY + 0.04f, 0));
  ModelParts::Part(*f.upper, "Beard", Primitives::Shared(PrimitiveType::Cone),
                   Vec3(0, headY - 0.15f, 0.12f), Vec3(0.2f, 0.22f, 0.1f), beard,
                   engine::Euler(180, 0, 0));
  // The shield hangs from the left arm and swings with it.
  engine::Transform* arm = f.rig->leftArm;
  GameObject* shield = ModelParts::Group(arm->gameObject(), "Shield", Vec3(-0.07f, -0.26f, 0.02f),
                                         engine::Euler(0, 0, 90));
  ModelParts::Part(*shield, "Board", Cylinder(), Vec3(0.0f), Vec3(0.4f, 0.04f, 0.4f), wood);
  ModelParts::Part(*shield, "Boss", Sphere(), Vec3(0, 0.02f, 0), Vec3(0.1f, 0.06f, 0.1f), boss);
  f.rig->skin = f.body;
  return f;
}

}  // namespace

static const MaterialRef& ThreatRed() {
  static MaterialRef m = std::make_shared<engine::Material>(
      "ThreatRed", engine::Vec4(0.86f, 0.08f, 0.06f, 1.0f), "unlit");
  return m;
}
static const MaterialRef& ThreatWhite() {
  static MaterialRef m = std::make_shared<engine::Material>(
      "ThreatWhite", engine::Vec4(1.0f, 0.97f, 0.92f, 1.0f), "unlit");
  return m;
}

void EnemyTemplate::AddStates(engine::Animator& animator) {
  animator.AddState({"Idle", IDLE_LENGTH, true, "Speed", 0, ""});
  animator.AddState({"Walk", WALK_LENGTH, true, "Speed", 1, ""});
  animator.AddState({"Run", RUN_LENGTH, true, "Speed", 2, ""});
  animator.AddState({"Attack", ATTACK_LENGTH, false, "Speed", 3, ""});
}

void EnemyTemplate::BuildIceCube(GameObject& root) {
  // Each block melts on its own, so each has its own material.
  auto material = ModelParts::Material("IceBlock", ModelParts::Hex(0xBFE9FF, 0.5f));
  material->SetFloat("_Erode", 0);
  root.transform().SetLocalScale(Vec3(0.95f, 1.6f, 0.95f));
  root.AddComponent<MeshRenderer>(Cube(), material);
}

void EnemyTemplate::Build(GameObject& root) {
  // The tap ray looks for the collider on the enemy's own object: the
  // tutorials take an enemy out of reach by moving that object off the layer.
  root.SetLayer(Layers::INPUT_INT);
  auto* enemy = root.AddComponent<Enemy>();
  auto* animator = root.AddComponent<EnemyAnimator>();
  root.AddComponent<ColorMark>();
  root.AddComponent<engine::BoxCollider>(
      Vec3(0, Enemy::FOOTPRINT_HEIGHT * 0.5f, 0),
      Vec3(Enemy::FOOTPRINT, Enemy::FOOTPRINT_HEIGHT, Enemy::FOOTPRINT));
  enemy->animator = animator;

  Figure regular = Stickman(root);
  Figure fire = Bomberman(root);
  Figure lightning = Electro(root);
  Figure frost = IceFigure(root);
  Figure viking = Viking(root);

  enemy->regularBody = regular.body;
  enemy->regularHead = regular.head;
  enemy->lightningBody = lightning.body;
  enemy->lightningHead = lightning.head;
  enemy->vikingBody = viking.body;
  enemy->vikingHead = viking.head;
  enemy->stickman = regular.model;
  enemy->bomberman = fire.model;
  enemy->electro = lightning.model;
  enemy->ice = frost.model;
  enemy->viking = viking.model;
  for (GameObject* other : {fire.model, lightning.model, frost.model, viking.model})
    other->SetActive(false);
  animator->animators = {regular.animator, fire.animator, lightning.animator, frost.animator,
                         viking.animator};

  // About to strike the castle: a red and white target on the ground, a
  // shape that reads without telling colours apart.
  GameObject* mark = ModelParts::Group(root, "ThreatMark", Vec3(0, 0, 0));
  const float rings[] = {0.92f, 0.72f, 0.5f, 0.28f};
  for (size_t i = 0; i < 4; ++i) {
    const bool red = i % 2 == 0;
    ModelParts::Part(*mark, red ? "Red" : "White", Cylinder(),
                     Vec3(0, 0.012f + 0.004f * static_cast<float>(i), 0),
                     Vec3(rings[i], 0.008f, rings[i]), red ? ThreatRed() : ThreatWhite());
  }
  for (engine::MeshRenderer* r : mark->GetComponentsInChildren<MeshRenderer>())
    r->SetCastShadows(false);
  mark->SetActive(false);
  enemy->threatMark = mark;

  GameObject* block = ModelParts::Group(root, "IceCube", Vec3(0, 0.78f, Enemy::FIGURE_FORWARD));
  BuildIceCube(*block);
  block->SetActive(false);
  enemy->IceCube = block->GetComponent<MeshRenderer>();
}

void EnemyTemplate::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::ENEMY, [](GameObject& root) { Build(root); });
  registry.Register(TemplateNames::ICE_CUBE, [](GameObject& root) { BuildIceCube(root); });
}
