#include "app/templates/TutorialTemplates.h"

#include <glm/glm.hpp>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::PrimitiveType;
using engine::Quat;
using engine::Vec3;

namespace {

const engine::MaterialRef& Glove() {
  static auto m = std::make_shared<engine::Material>("HandGlove",
                                                     engine::Vec4(1.0f, 0.99f, 0.97f, 1.0f), "lit");
  return m;
}
const engine::MaterialRef& Cuff() {
  static auto m = std::make_shared<engine::Material>(
      "HandCuff", engine::Vec4(0.22f, 0.55f, 0.98f, 1.0f), "lit");
  return m;
}
const engine::MaterialRef& Ink() {
  static auto m = std::make_shared<engine::Material>(
      "HandInk", engine::Vec4(0.10f, 0.11f, 0.20f, 1.0f), "unlit");
  return m;
}
const engine::MaterialRef& Veil() {
  static auto m = std::make_shared<engine::Material>(
      "DarkVeil", engine::Vec4(0.02f, 0.03f, 0.08f, 0.62f), "unlit");
  return m;
}

GameObject* Part(GameObject& parent, const std::string& name, PrimitiveType type, Vec3 position,
                 Vec3 scale, const engine::MaterialRef& material,
                 Quat rotation = Quat(1, 0, 0, 0)) {
  GameObject* part = parent.GetScene().CreateObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalRotation(rotation);
  part->transform().SetLocalScale(scale);
  part->AddComponent<engine::MeshRenderer>(engine::Primitives::Shared(type), material);
  return part;
}

// A part of the glove with a dark rim: a slightly larger dark copy just
// behind it, as the camera sees it, shows only round its edge.
void Inked(GameObject& hand, const std::string& name, PrimitiveType type, Vec3 position, Vec3 scale,
           const engine::MaterialRef& material, Vec3 away, Quat rotation = Quat(1, 0, 0, 0)) {
  Part(hand, name, type, position, scale, material, rotation);
  Part(hand, name + "Rim", type, position + away * 0.12f, scale + Vec3(0.07f), Ink(), rotation);
}

// The glove points its index finger straight down at the enemy's head; it
// leans back towards the camera so the palm faces the player.
void BuildHand(GameObject& root) {
  GameObject* hand = root.GetScene().CreateObject("Glove", &root.transform());
  hand->transform().SetLocalPosition(Vec3(0.25f, TutorialTemplates::FINGERTIP_HEIGHT, 0.35f));
  const Quat lean = engine::Euler(-35.0f, 0.0f, -18.0f);
  hand->transform().SetLocalRotation(lean);
  // The game's camera looks down at 50 degrees from behind the castle.
  const Vec3 away = glm::inverse(lean) * glm::normalize(Vec3(0.0f, -0.766f, -0.643f));
  Inked(*hand, "Finger", PrimitiveType::Capsule, Vec3(0.0f, 0.42f, 0.0f), Vec3(0.26f, 0.42f, 0.26f),
        Glove(), away);
  Inked(*hand, "Palm", PrimitiveType::Sphere, Vec3(0.12f, 1.0f, 0.0f), Vec3(0.78f, 0.72f, 0.42f),
        Glove(), away);
  for (int i = 0; i < 3; ++i) {
    const float x = 0.22f + 0.19f * static_cast<float>(i);
    Inked(*hand, "Knuckle", PrimitiveType::Sphere, Vec3(x, 0.72f, 0.08f), Vec3(0.24f, 0.26f, 0.26f),
          Glove(), away);
  }
  Inked(*hand, "Thumb", PrimitiveType::Capsule, Vec3(-0.26f, 0.95f, 0.05f), Vec3(0.2f, 0.3f, 0.2f),
        Glove(), away, engine::Euler(0.0f, 0.0f, -40.0f));
  Inked(*hand, "Cuff", PrimitiveType::Cylinder, Vec3(0.14f, 1.42f, 0.0f), Vec3(0.72f, 0.28f, 0.5f),
        Cuff(), away);
}

// A veil over the ground of the whole battlefield, a hair above it.
void BuildDarkBackground(GameObject& root) {
  root.transform().SetPosition(Vec3(0.0f, 0.04f, -4.0f));
  Part(root, "Veil", PrimitiveType::Plane, Vec3(0.0f), Vec3(60.0f, 1.0f, 60.0f), Veil());
}

}  // namespace

void TutorialTemplates::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::HAND, BuildHand);
  registry.Register(TemplateNames::DARK_BACKGROUND, BuildDarkBackground);
}
