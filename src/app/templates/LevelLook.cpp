/*
 * Colours a whole level from one palette of a fixed table. Builders ask for a part's material
 * while they assemble the level, and Awake picks the palette named by the current level data and
 * applies it. The materials are shared objects recoloured in place, so references handed out
 * before that take the new colours too. The table's first entry is both the fallback look and the
 * starting colour of new materials. The game manager has to be injected before Awake, or the level
 * gets the fallback look.
 */
#include "app/templates/LevelLook.h"

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "platform/core/Container.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "types/LookNames.h"

using engine::Vec3;
using engine::Vec4;

namespace {

// Indexed by the numeric value of Part, so the order must match the enum: Part::Roof is 2 and
// picks "CastleRoof". A new part needs its name at the same place here and a colour at the same
// place in every palette.
constexpr const char* PART_NAMES[LevelLook::PART_COUNT] = {
    "CastleStone", "CastleStoneDark", "CastleRoof", "CastleBanner",
    "Wood",        "Leaves",          "Rock",       "Flowers"};

}  // namespace

// Entries are filled by position, in the field order of Palette, so swapping two Vec3 values such
// as light colour and ambient would still compile. The table is built on the first call and is
// const, so references into it can be kept. The meadow has to stay in front, because Named and
// Material both take front() as their default.
const std::vector<LevelLook::Palette>& LevelLook::Palettes() {
  // Parts: stone, dark stone, roof, banner, wood, leaves, rock, flowers.
  // Ground: tufts dark and light, road, road edge, cell stones A and B.
  static const std::vector<Palette> palettes = {
      {LookNames::MEADOW,
       {Vec4(0.84f, 0.81f, 0.74f, 1), Vec4(0.62f, 0.59f, 0.55f, 1), Vec4(0.30f, 0.44f, 0.86f, 1),
        Vec4(0.92f, 0.26f, 0.24f, 1), Vec4(0.50f, 0.34f, 0.20f, 1), Vec4(0.26f, 0.56f, 0.26f, 1),
        Vec4(0.52f, 0.53f, 0.56f, 1), Vec4(0.93f, 0.80f, 0.30f, 1)},
       GridGround::Colors{},
       GridGround::GRASS,
       Vec3(1.0f, 0.97f, 0.92f),
       1.0f,
       Vec3(0.42f, 0.45f, 0.52f),
       Vec3(55, 150, 0)},
      // Ochre grass, orange crowns, a green roof under a low warm sun.
      {LookNames::AUTUMN,
       {Vec4(0.80f, 0.76f, 0.70f, 1), Vec4(0.56f, 0.52f, 0.48f, 1), Vec4(0.20f, 0.46f, 0.34f, 1),
        Vec4(0.96f, 0.72f, 0.18f, 1), Vec4(0.44f, 0.29f, 0.17f, 1), Vec4(0.88f, 0.46f, 0.16f, 1),
        Vec4(0.55f, 0.50f, 0.45f, 1), Vec4(0.78f, 0.20f, 0.14f, 1)},
       GridGround::Colors{Vec4(0.60f, 0.52f, 0.24f, 1), Vec4(0.78f, 0.64f, 0.30f, 1),
                          Vec4(0.84f, 0.68f, 0.50f, 1), Vec4(0.60f, 0.44f, 0.30f, 1),
                          Vec4(0.93f, 0.88f, 0.78f, 1), Vec4(0.83f, 0.77f, 0.66f, 1)},
       Vec4(0.68f, 0.62f, 0.30f, 1),
       Vec3(1.0f, 0.90f, 0.78f),
       1.0f,
       Vec3(0.46f, 0.42f, 0.42f),
       Vec3(45, 140, 0)},
      // Sand and clay, sandstone walls with terracotta roofs, red rocks, cacti.
      {LookNames::DESERT,
       {Vec4(0.90f, 0.78f, 0.60f, 1), Vec4(0.70f, 0.56f, 0.40f, 1), Vec4(0.80f, 0.40f, 0.22f, 1),
        Vec4(0.10f, 0.62f, 0.66f, 1), Vec4(0.55f, 0.38f, 0.22f, 1), Vec4(0.36f, 0.58f, 0.32f, 1),
        Vec4(0.74f, 0.46f, 0.32f, 1), Vec4(0.96f, 0.46f, 0.62f, 1)},
       GridGround::Colors{Vec4(0.84f, 0.70f, 0.44f, 1), Vec4(0.96f, 0.87f, 0.64f, 1),
                          Vec4(0.80f, 0.58f, 0.40f, 1), Vec4(0.64f, 0.44f, 0.30f, 1),
                          Vec4(0.90f, 0.86f, 0.80f, 1), Vec4(0.80f, 0.75f, 0.68f, 1)},
       Vec4(0.91f, 0.79f, 0.53f, 1),
       Vec3(1.0f, 0.96f, 0.86f),
       1.05f,
       Vec3(0.50f, 0.46f, 0.42f),
       Vec3(65, 160, 0)},
      // Snow and trodden slush, grey-blue stone, dark pines, a red roof, cool light.
      {LookNames::SNOW,
       {Vec4(0.78f, 0.80f, 0.84f, 1), Vec4(0.54f, 0.56f, 0.62f, 1), Vec4(0.68f, 0.18f, 0.20f, 1),
        Vec4(0.20f, 0.36f, 0.80f, 1), Vec4(0.42f, 0.30f, 0.22f, 1), Vec4(0.16f, 0.38f, 0.30f, 1),
        Vec4(0.60f, 0.64f, 0.70f, 1), Vec4(0.98f, 0.98f, 1.0f, 1)},
       GridGround::Colors{Vec4(0.82f, 0.87f, 0.94f, 1), Vec4(0.97f, 0.99f, 1.0f, 1),
                          Vec4(0.72f, 0.74f, 0.80f, 1), Vec4(0.56f, 0.58f, 0.66f, 1),
                          Vec4(0.80f, 0.83f, 0.88f, 1), Vec4(0.70f, 0.73f, 0.79f, 1)},
       Vec4(0.90f, 0.94f, 0.98f, 1),
       Vec3(0.93f, 0.96f, 1.0f),
       1.0f,
       Vec3(0.50f, 0.55f, 0.64f),
       Vec3(40, 150, 0)},
      // Evening: a darker field, a purple roof and orange banners under a low
      // orange sun, lantern-yellow flowers; the cells stay light.
      {LookNames::DUSK,
       {Vec4(0.72f, 0.68f, 0.72f, 1), Vec4(0.48f, 0.44f, 0.50f, 1), Vec4(0.46f, 0.30f, 0.64f, 1),
        Vec4(0.98f, 0.56f, 0.20f, 1), Vec4(0.40f, 0.28f, 0.22f, 1), Vec4(0.20f, 0.40f, 0.33f, 1),
        Vec4(0.42f, 0.42f, 0.50f, 1), Vec4(1.0f, 0.80f, 0.36f, 1)},
       GridGround::Colors{Vec4(0.24f, 0.35f, 0.33f, 1), Vec4(0.36f, 0.48f, 0.41f, 1),
                          Vec4(0.64f, 0.54f, 0.52f, 1), Vec4(0.46f, 0.38f, 0.40f, 1),
                          Vec4(0.84f, 0.78f, 0.75f, 1), Vec4(0.74f, 0.68f, 0.67f, 1)},
       Vec4(0.30f, 0.42f, 0.38f, 1),
       Vec3(1.0f, 0.76f, 0.56f),
       0.95f,
       Vec3(0.44f, 0.42f, 0.56f),
       Vec3(28, 120, 0)},
  };
  return palettes;
}

const LevelLook::Palette& LevelLook::Named(const std::string& look) {
  for (const Palette& palette : Palettes())
    if (look == palette.name) return palette;
  return Palettes().front();
}

// Apply goes through this method for each part, so a material ends up in the palette's colour
// whether it was first asked for before or after Apply. Part::Count is not a valid argument: it
// would index past the end of the array.
const engine::MaterialRef& LevelLook::Material(Part part) {
  const size_t i = static_cast<size_t>(part);
  if (!materials_[i])
    materials_[i] = std::make_shared<engine::Material>(PART_NAMES[i], Palettes().front().parts[i]);
  return materials_[i];
}

void LevelLook::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GameManager>());
}

void LevelLook::DependencyInjection(GameManager* manager) { gameManager_ = manager; }

void LevelLook::Awake() {
  // With no manager or no level data the name stays empty and Named falls back to the meadow.
  const LevelData* data = gameManager_ ? gameManager_->CurrentLevelData.get() : nullptr;
  Apply(Named(data ? data->Look : std::string()));
}

void LevelLook::Apply(const Palette& palette) {
  // Keeps the pointer, not a copy of the text, so the palette's name must outlive this component.
  // It is null until the first Apply.
  applied_ = palette.name;
  for (size_t i = 0; i < PART_COUNT; ++i)
    Material(static_cast<Part>(i))->SetColor(palette.parts[i]);
  if (auto* ground = gameObject().GetComponent<GridGround>()) ground->SetColors(palette.ground);
  // The ground sits on this object, but the camera and light are looked up in the whole scene, so
  // what is set on them is not tied to this level object. Whichever is missing is skipped and the
  // rest is still coloured.
  engine::Scene& scene = gameObject().GetScene();
  if (auto* camera = scene.FindObjectOfType<engine::Camera>())
    camera->SetBackgroundColor(palette.grass);
  if (auto* light = scene.FindObjectOfType<engine::Light>()) {
    light->SetColor(palette.lightColor);
    light->SetIntensity(palette.lightIntensity);
    light->SetAmbientColor(palette.ambient);
    // Sets the rotation outright instead of turning from the current one, so applying several
    // palettes in a row does not add up. The x angle is the sun's height: 55 degrees in the
    // meadow, 28 at dusk.
    light->transform().SetRotation(
        engine::Euler(palette.lightAngles.x, palette.lightAngles.y, palette.lightAngles.z));
  }
}
