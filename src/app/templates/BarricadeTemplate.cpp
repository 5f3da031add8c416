/*
 * Builds the barricade's model and hands its transform to the Barricade component added to the
 * same object. All visible parts hang under one group, so moving that transform moves the whole
 * palisade while the root stays where it is. Registration ties this builder to the barricade's
 * template name.
 */
#include "app/templates/BarricadeTemplate.h"

#include "app/templates/ModelParts.h"
#include "grid/Barricade.h"
#include "platform/render/Primitives.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::Primitives;
using engine::PrimitiveType;
using engine::Vec3;

void BarricadeTemplate::Build(GameObject& root) {
  static const engine::MaterialRef stake = ModelParts::Material("Stake", ModelParts::Hex(0x8B5A2B));
  static const engine::MaterialRef plank = ModelParts::Material("Plank", ModelParts::Hex(0x6B4423));
  static const engine::MaterialRef point =
      ModelParts::Material("StakePoint", ModelParts::Hex(0xC9A66B));
  static const engine::MaterialRef rope = ModelParts::Material("Rope", ModelParts::Hex(0xD8C39A));
  auto* barricade = root.AddComponent<Barricade>();
  GameObject* model = ModelParts::Group(root, "model");
  barricade->model = &model->transform();

  const float height = 2.0f;
  const float xs[] = {-0.36f, -0.12f, 0.12f, 0.36f};
  // The heights come out as 2.0, 1.92, 2.05 and 1.92: odd stakes lose 0.08 and the third gains
  // 0.05.
  for (int i = 0; i < 4; ++i) {
    // Stakes of slightly different heights, like cut timber.
    const float h = height - 0.08f * static_cast<float>(i % 2) + 0.05f * static_cast<float>(i == 2);
    // Centring each stake at half its height keeps every foot on y = 0 whatever h is.
    ModelParts::Part(*model, "Stake", ModelParts::Pole(), Vec3(xs[i], h * 0.5f, 0),
                     Vec3(0.17f, h, 0.17f), stake, engine::Quat(1, 0, 0, 0), true);
    // The offset is half the cone's 0.26 height, so its base rests on the stake's top; change both
    // together.
    ModelParts::Part(*model, "Point", Primitives::Shared(PrimitiveType::Cone),
                     Vec3(xs[i], h + 0.13f, 0), Vec3(0.17f, 0.26f, 0.17f), point);
  }
  // Cross planks on the side the enemies come from (-z), lashed on.
  for (float y : {0.45f, 1.45f}) {
    ModelParts::Part(*model, "Plank", Primitives::Shared(PrimitiveType::Cube), Vec3(0, y, -0.1f),
                     Vec3(1.0f, 0.16f, 0.06f), plank);
    for (float x : {-0.36f, 0.36f})
      ModelParts::Part(*model, "Lashing", ModelParts::SmallTorus(), Vec3(x, y, 0),
                       Vec3(0.28f, 0.4f, 0.28f), rope);
  }
  // Tilted 58 degrees, the 1.12 length rises about 0.95, from y 0.475 to 1.425, so the brace joins
  // the two planks.
  ModelParts::Part(*model, "Brace", Primitives::Shared(PrimitiveType::Cube), Vec3(0, 0.95f, -0.13f),
                   Vec3(1.12f, 0.13f, 0.05f), plank, engine::Euler(0, 0, 58));
}

void BarricadeTemplate::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::BARRICADE, [](GameObject& root) { Build(root); });
}
