/*
 * Builds the arrow from four primitive parts placed straight onto the given object, with materials
 * made on the first build and reused after that, and registers this builder under the arrow's
 * name.
 */
#include "app/templates/ArrowTemplate.h"

#include "app/templates/ModelParts.h"
#include "platform/render/Primitives.h"
#include "types/TemplateNames.h"

using engine::GameObject;
using engine::Primitives;
using engine::PrimitiveType;
using engine::Vec3;

void ArrowTemplate::Build(GameObject& root) {
  static const engine::MaterialRef shaft =
      ModelParts::Material("ArrowShaft", ModelParts::Hex(0xA0703C));
  static const engine::MaterialRef head =
      ModelParts::Material("ArrowHead", ModelParts::Hex(0xC0C4CC));
  static const engine::MaterialRef feather =
      ModelParts::Material("Feather", ModelParts::Hex(0xF4F1EA));
  static const engine::MaterialRef crest =
      ModelParts::Material("FeatherCrest", ModelParts::Hex(0xD62828));
  // Round shapes stand on y; a quarter turn about x lays them along +z.
  const engine::Quat alongZ = engine::Euler(90, 0, 0);
  // Scale is in the shape's own axes, so the y value of 1.0 becomes the length along z, from -0.5
  // to 0.5.
  ModelParts::Part(root, "Shaft", Primitives::Shared(PrimitiveType::Cylinder), Vec3(0.0f),
                   Vec3(0.05f, 1.0f, 0.05f), shaft, alongZ, true);
  // 0.58 less half the 0.18 length is 0.49, which tucks the base just inside the shaft's end and
  // leaves no gap.
  ModelParts::Part(root, "Head", Primitives::Shared(PrimitiveType::Cone), Vec3(0, 0, 0.58f),
                   Vec3(0.11f, 0.18f, 0.11f), head, alongZ);
  // Two thin plates cross at the tail, one upright and one flat, so the fletching shows from above
  // and from the side.
  ModelParts::Part(root, "FletchingUp", Primitives::Shared(PrimitiveType::Cube), Vec3(0, 0, -0.4f),
                   Vec3(0.01f, 0.14f, 0.2f), feather);
  ModelParts::Part(root, "FletchingSide", Primitives::Shared(PrimitiveType::Cube),
                   Vec3(0, 0, -0.4f), Vec3(0.14f, 0.01f, 0.2f), crest);
}

void ArrowTemplate::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::ARROW, [](GameObject& root) { Build(root); });
}
