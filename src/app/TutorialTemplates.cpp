/*
 * Builds two tutorial objects from plain shapes, a pointing hand and a dark sheet over the ground,
 * and registers their builders by name. Each builder receives a root object and hangs its parts
 * beneath it through Part, which sets the local transform and adds a renderer with a shared mesh
 * and material. The materials are made on first use and then kept for the rest of the program, so
 * a change to one shows on each object that uses it.
 */
#include "app/TutorialTemplates.h"

#include <string>

#include "core/TemplateNames.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Primitives.h"
#include "platform/Scene.h"

using engine::GameObject;
using engine::PrimitiveType;
using engine::Quat;
using engine::Vec3;

namespace {

const engine::MaterialRef& Glove() {
  static auto m = std::make_shared<engine::Material>("HandGlove", engine::Vec4(0.99f, 0.97f, 0.94f, 1.0f), "glow");
  return m;
}
const engine::MaterialRef& Cuff() {
  static auto m = std::make_shared<engine::Material>("HandCuff", engine::Vec4(0.20f, 0.52f, 0.96f, 1.0f), "glow");
  return m;
}
const engine::MaterialRef& Veil() {
  static auto m = std::make_shared<engine::Material>("DarkVeil", engine::Vec4(0.02f, 0.03f, 0.08f, 0.62f), "unlit");
  return m;
}

GameObject* Part(GameObject& parent, const std::string& name, PrimitiveType type, Vec3 position, Vec3 scale,
                 const engine::MaterialRef& material, Quat rotation = Quat(1, 0, 0, 0)) {
  GameObject* part = parent.GetScene().CreateObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalRotation(rotation);
  part->transform().SetLocalScale(scale);
  part->AddComponent<engine::MeshRenderer>(engine::Primitives::Shared(type), material);
  return part;
}

// The glove points its index finger straight down; it leans back towards the
// camera so the palm faces the player.
void BuildHand(GameObject& root) {
  GameObject* hand = root.GetScene().CreateObject("Glove", &root.transform());
  // The offset and tilt sit on this child, so moving or turning the root carries the whole glove
  // along and leaves the pose intact.
  hand->transform().SetLocalPosition(Vec3(0.25f, TutorialTemplates::FINGERTIP_HEIGHT, 0.35f));
  hand->transform().SetLocalRotation(engine::Euler(-35.0f, 0.0f, -18.0f));
  // Centre height and y scale are both 0.42: a capsule reaching one unit either way from its
  // centre then has its tip at the glove's origin.
  Part(*hand, "Finger", PrimitiveType::Capsule, Vec3(0.0f, 0.42f, 0.0f), Vec3(0.26f, 0.42f, 0.26f), Glove());
  Part(*hand, "Palm", PrimitiveType::Sphere, Vec3(0.12f, 1.0f, 0.0f), Vec3(0.78f, 0.72f, 0.42f), Glove());
  for (int i = 0; i < 3; ++i) {
    // Steps of 0.19 to one side: 0.22, 0.41 and 0.60.
    const float x = 0.22f + 0.19f * static_cast<float>(i);
    Part(*hand, "Knuckle", PrimitiveType::Sphere, Vec3(x, 0.72f, 0.08f), Vec3(0.24f, 0.26f, 0.26f), Glove());
  }
  Part(*hand, "Thumb", PrimitiveType::Capsule, Vec3(-0.26f, 0.95f, 0.05f), Vec3(0.2f, 0.3f, 0.2f), Glove(),
       engine::Euler(0.0f, 0.0f, -40.0f));
  Part(*hand, "Cuff", PrimitiveType::Cylinder, Vec3(0.14f, 1.42f, 0.0f), Vec3(0.72f, 0.28f, 0.5f), Cuff());
}

// A veil over the ground of the whole battlefield, a hair above it.
void BuildDarkBackground(GameObject& root) {
  // This moves the root itself, so the veil below can stay at local zero.
  root.transform().SetPosition(Vec3(0.0f, 0.04f, -4.0f));
  Part(root, "Veil", PrimitiveType::Plane, Vec3(0.0f), Vec3(60.0f, 1.0f, 60.0f), Veil());
}

}  // namespace

void TutorialTemplates::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::HAND, BuildHand);
  registry.Register(TemplateNames::DARK_BACKGROUND, BuildDarkBackground);
}
