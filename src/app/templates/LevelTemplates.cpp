#include "app/templates/LevelTemplates.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "app/templates/LevelLook.h"
#include "app/templates/ModelParts.h"
#include "core/Level.h"
#include "grid/ArrowsManager.h"
#include "grid/GridGround.h"
#include "input/FirstTutorial.h"
#include "input/SecondTutorial.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

namespace {

using LookPart = LevelLook::Part;

const engine::MaterialRef& Window() {
  static auto m = std::make_shared<engine::Material>("CastleWindow",
                                                     engine::Vec4(0.16f, 0.13f, 0.20f, 1), "unlit");
  return m;
}

// A child object showing `mesh` at a local position and scale.
GameObject* Part(GameObject& parent, const std::string& name, const engine::MeshRef& mesh,
                 Vec3 position, Vec3 scale, const engine::MaterialRef& material,
                 bool shadow = true) {
  GameObject* part = parent.GetScene().CreateObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalScale(scale);
  auto* renderer = part->AddComponent<engine::MeshRenderer>(mesh, material);
  renderer->SetCastShadows(shadow);
  return part;
}
GameObject* Part(GameObject& parent, const std::string& name, PrimitiveType type, Vec3 position,
                 Vec3 scale, const engine::MaterialRef& material, bool shadow = true) {
  return Part(parent, name, engine::Primitives::Shared(type), position, scale, material, shadow);
}

GameObject* Group(GameObject& parent, const std::string& name, Vec3 position = Vec3(0)) {
  GameObject* group = parent.GetScene().CreateObject(name, &parent.transform());
  group->transform().SetLocalPosition(position);
  return group;
}

// Battlements along a top edge: merlons `step` apart over `length`, centred on `at`.
void Merlons(LevelLook& look, GameObject& parent, Vec3 at, float length, bool alongX,
             float step = 0.62f) {
  const int count = std::max(2, static_cast<int>(length / step));
  const float gap = length / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float d = -length * 0.5f + gap * (static_cast<float>(i) + 0.5f);
    const Vec3 p = alongX ? at + Vec3(d, 0, 0) : at + Vec3(0, 0, d);
    Part(parent, "Merlon", PrimitiveType::Cube, p, Vec3(0.32f, 0.34f, 0.32f),
         look.Material(LookPart::Stone));
  }
}

// A pole with a banner, standing on `at`.
void Flag(LevelLook& look, GameObject& parent, Vec3 at, float height) {
  Part(parent, "FlagPole", ModelParts::Pole(), at + Vec3(0, height * 0.5f, 0),
       Vec3(0.07f, height, 0.07f), look.Material(LookPart::Wood));
  Part(parent, "Flag", PrimitiveType::Cube, at + Vec3(0.3f, height - 0.25f, 0),
       Vec3(0.56f, 0.36f, 0.05f), look.Material(LookPart::Banner));
}

// The castle across the whole width of the grid, its front face on the
// castle object's origin and the rest of it behind (+z): a battlemented wall,
// a keep in the middle with a banner, and a tower at each end just beyond the
// outer columns, each carrying a turret under a pointed roof; wide castles
// carry two more turrets on the wall. The camera sees it from behind and
// above, so the details are on its tops and its back. Returns the castle
// object (at the origin; BuildLevel moves it); the turrets go to `turrets`.
GameObject* BuildCastle(LevelLook& look, GameObject& root, const LevelTemplates::Frame& frame,
                        std::vector<engine::Transform*>& turrets) {
  const float towerX = static_cast<float>(frame.columns) * 0.5f + LevelTemplates::TOWER_OUTSET;
  const float width = towerX * 2.0f;
  GameObject* castle = Group(root, "Castle");
  Part(*castle, "Wall", PrimitiveType::Cube, Vec3(0, 0.9f, 0.75f), Vec3(width, 1.8f, 1.5f),
       look.Material(LookPart::Stone));
  Part(*castle, "Plinth", PrimitiveType::Cube, Vec3(0, 0.2f, 0.75f),
       Vec3(width + 0.12f, 0.4f, 1.56f), look.Material(LookPart::StoneDark));
  Merlons(look, *castle, Vec3(0, 1.97f, 0.14f), width - 1.2f, true);
  Merlons(look, *castle, Vec3(0, 1.97f, 1.36f), width - 1.2f, true);
  Part(*castle, "Gate", PrimitiveType::Cube, Vec3(0, 0.6f, 0.05f), Vec3(0.9f, 1.2f, 0.1f),
       look.Material(LookPart::Wood), false);

  Part(*castle, "Keep", PrimitiveType::Cube, Vec3(0, 1.4f, 1.3f), Vec3(2.2f, 2.8f, 2.0f),
       look.Material(LookPart::Stone));
  Merlons(look, *castle, Vec3(0, 2.97f, 0.42f), 2.0f, true, 0.5f);
  Merlons(look, *castle, Vec3(0, 2.97f, 2.18f), 2.0f, true, 0.5f);
  Merlons(look, *castle, Vec3(-0.94f, 2.97f, 1.3f), 1.3f, false, 0.5f);
  Merlons(look, *castle, Vec3(0.94f, 2.97f, 1.3f), 1.3f, false, 0.5f);
  for (float x : {-0.5f, 0.5f})
    Part(*castle, "Window", PrimitiveType::Cube, Vec3(x, 2.0f, 2.31f), Vec3(0.3f, 0.5f, 0.04f),
         Window(), false);
  Part(*castle, "Door", PrimitiveType::Cube, Vec3(0, 0.55f, 2.31f), Vec3(0.6f, 1.0f, 0.04f),
       look.Material(LookPart::Wood), false);
  Flag(look, *castle, Vec3(0, 2.8f, 1.3f), 1.4f);

  // A crossbow aimed at the battlefield.
  auto crossbow = [&turrets, &look](GameObject& parent, Vec3 at) {
    GameObject* turret = Group(parent, "Turret", at);
    Part(*turret, "Stock", PrimitiveType::Cube, Vec3(0, 0.0f, 0.05f), Vec3(0.16f, 0.14f, 0.6f),
         look.Material(LookPart::Wood));
    Part(*turret, "Bow", PrimitiveType::Cube, Vec3(0, 0.02f, -0.2f), Vec3(0.9f, 0.08f, 0.08f),
         look.Material(LookPart::Wood));
    turrets.push_back(&turret->transform());
  };
  const float sides[] = {-towerX, towerX};
  for (size_t i = 0; i < 2; ++i) {
    GameObject* tower = Group(*castle, "Tower_" + std::to_string(i), Vec3(sides[i], 0, 0.8f));
    Part(*tower, "Body", PrimitiveType::Cylinder, Vec3(0, 1.4f, 0), Vec3(1.3f, 2.8f, 1.3f),
         look.Material(LookPart::Stone));
    Part(*tower, "Base", PrimitiveType::Cylinder, Vec3(0, 0.2f, 0), Vec3(1.42f, 0.4f, 1.42f),
         look.Material(LookPart::StoneDark));
    Part(*tower, "Ledge", PrimitiveType::Cylinder, Vec3(0, 2.78f, 0), Vec3(1.5f, 0.16f, 1.5f),
         look.Material(LookPart::StoneDark));
    Part(*tower, "Roof", PrimitiveType::Cone, Vec3(0, 3.45f, 0), Vec3(1.55f, 1.2f, 1.55f),
         look.Material(LookPart::Roof));
    Part(*tower, "Window", PrimitiveType::Cube, Vec3(0, 1.9f, 0.66f), Vec3(0.22f, 0.4f, 0.04f),
         Window(), false);
    Flag(look, *tower, Vec3(0, 4.0f, 0), 0.8f);
    crossbow(*tower, Vec3(0, 2.9f, -0.3f));
  }
  // Wide castles: two more on the wall's walk, between the merlons.
  if (frame.queueX.size() > 2)
    for (float x : {-towerX * 0.5f, towerX * 0.5f}) crossbow(*castle, Vec3(x, 2.05f, 0.6f));
  return castle;
}

// Alternative surroundings of the battlefield; the level shows one of them.
void BuildVisuals(LevelLook& look, GameObject& root, const LevelTemplates::Frame& frame,
                  std::vector<GameObject*>& visuals) {
  const float side = static_cast<float>(frame.columns) * 0.5f + 1.8f;
  const float halfDepth = static_cast<float>(frame.rows) * 0.5f;

  GameObject* woods = Group(root, "Visuals_Woods");
  for (int i = 0; i < 4; ++i) {
    float z = -halfDepth + static_cast<float>(i) * (halfDepth * 2.0f / 3.0f);
    for (float x : {-side, side}) {
      GameObject* tree =
          Group(*woods, "Tree", Vec3(x + (i % 2 ? 0.4f : -0.2f) * (x < 0 ? 1 : -1), 0, z));
      Part(*tree, "Trunk", ModelParts::Pole(), Vec3(0, 0.5f, 0), Vec3(0.25f, 1.0f, 0.25f),
           look.Material(LookPart::Wood));
      Part(*tree, "Crown", PrimitiveType::Cone, Vec3(0, 1.6f, 0), Vec3(1.2f, 1.8f, 1.2f),
           look.Material(LookPart::Leaves));
    }
  }

  GameObject* rocks = Group(root, "Visuals_Rocks");
  for (int i = 0; i < 5; ++i) {
    float z = -halfDepth + static_cast<float>(i) * (halfDepth * 0.5f);
    float size = 0.5f + 0.15f * static_cast<float>(i % 3);
    for (float x : {-side, side})
      Part(*rocks, "Rock", PrimitiveType::Sphere, Vec3(x, size * 0.3f, z),
           Vec3(size, size * 0.7f, size), look.Material(LookPart::Rock));
  }

  GameObject* meadow = Group(root, "Visuals_Meadow");
  for (int i = 0; i < 6; ++i) {
    float z = -halfDepth + static_cast<float>(i) * (halfDepth * 0.4f);
    for (float x : {-side, side}) {
      Part(*meadow, "Bush", PrimitiveType::Sphere, Vec3(x, 0.25f, z), Vec3(0.7f, 0.5f, 0.7f),
           look.Material(LookPart::Leaves));
      Part(*meadow, "Flower", PrimitiveType::Sphere, Vec3(x, 0.55f, z), Vec3(0.2f),
           look.Material(LookPart::Flowers), false);
    }
  }

  visuals = {woods, rocks, meadow};
}

void BuildLevel(GameObject& root, const LevelTemplates::Frame& frame) {
  auto* level = root.AddComponent<Level>();
  root.AddComponent<FirstTutorial>();
  root.AddComponent<SecondTutorial>();
  root.AddComponent<GridGround>();
  // The level's materials; its look colours them when the level is made.
  auto* look = root.AddComponent<LevelLook>();

  std::vector<engine::Transform*> turrets;
  GameObject* castle = BuildCastle(*look, root, frame, turrets);
  const float front = LevelTemplates::CastleFrontZFor(*castle, frame.columns, frame.rows);
  castle->transform().SetLocalPosition(Vec3(0, 0, front));
  level->castleTransform = &castle->transform();

  // The health bar hangs from this point: on the castle, a little below the
  // front row's near edge as the camera sees it.
  const float tilt = glm::radians(LevelTemplates::CAMERA_TILT_DEGREES);
  const float pivotY = ((front - static_cast<float>(frame.rows) * 0.5f) * std::sin(tilt) -
                        LevelTemplates::BAR_CLEARANCE) /
                       std::cos(tilt);
  GameObject* pivot = Group(root, "SliderPivot", Vec3(0, pivotY, front));
  level->sliderPivot = &pivot->transform();

  GameObject* arrows = Group(root, "Arrows");
  auto* arrowsManager = arrows->AddComponent<ArrowsManager>();
  arrowsManager->turrets = turrets;
  level->ArrowsManager = arrowsManager;

  BuildVisuals(*look, root, frame, level->visuals);

  GameObject* spawns = Group(root, "SpawnPoints");
  for (size_t i = 0; i < frame.queueX.size(); ++i) {
    GameObject* spawn = Group(*spawns, "SpawnPoint_" + std::to_string(i),
                              Vec3(frame.queueX[i], 0, LevelTemplates::SpawnZ(frame.rows)));
    level->SpawnTransforms.push_back(&spawn->transform());
  }
}

}  // namespace

float LevelTemplates::CastleFrontZFor(const GameObject& castle, int columns, int rows) {
  // As the camera sees it, a point (x, y, z) of the castle stands over the
  // ground at z - y / tan(tilt): that must stay behind the front row's near
  // edge (z = rows / 2) for every part in front of the grid's columns.
  const float tilt = glm::radians(LevelTemplates::CAMERA_TILT_DEGREES);
  const float cot = std::cos(tilt) / std::sin(tilt);
  const float halfWidth = static_cast<float>(columns) * 0.5f;
  const Vec3 origin = castle.transform().Position();
  float reach = 0.0f;
  for (const engine::MeshRenderer* r : castle.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mesh& mesh = *r->GetMesh();
    const glm::mat4 world = r->transform().LocalToWorldMatrix();
    Vec3 lo(1e9f), hi(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const Vec3 local(c & 1 ? mesh.BoundsMax().x : mesh.BoundsMin().x,
                       c & 2 ? mesh.BoundsMax().y : mesh.BoundsMin().y,
                       c & 4 ? mesh.BoundsMax().z : mesh.BoundsMin().z);
      const Vec3 p = Vec3(world * glm::vec4(local, 1.0f)) - origin;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    if (hi.x <= -halfWidth || lo.x >= halfWidth) continue;  // beside the grid
    reach = std::max(reach, hi.y * cot - lo.z);
  }
  return static_cast<float>(rows) * 0.5f + reach + CASTLE_CLEARANCE / std::sin(tilt);
}

const std::vector<LevelTemplates::Frame>& LevelTemplates::Frames() {
  static const std::vector<Frame> frames = {
      {TemplateNames::LEVEL_SMALL, 5, 7, {-1.0f, 1.0f}},
      {TemplateNames::LEVEL_MEDIUM, 6, 8, {-1.5f, 1.5f}},
      {TemplateNames::LEVEL_LARGE, 7, 10, {-2.0f, 0.0f, 2.0f}},
  };
  return frames;
}

void LevelTemplates::Register(engine::TemplateRegistry& registry) {
  for (const Frame& frame : Frames()) {
    registry.Register(frame.name, [frame](GameObject& root) { BuildLevel(root, frame); });
  }
}
