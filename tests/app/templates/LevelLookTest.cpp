// A level's look: the level data names it, the level object colours its
// castle, props, ground, the camera's background and the light with it, and
// every look keeps the enemies' colours apart from the field they stand on.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "app/templates/LevelLook.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/Level.h"
#include "core/LevelData.h"
#include "grid/GridGround.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "support/MainSceneHarness.h"
#include "types/LookNames.h"

namespace {

using Part = LevelLook::Part;

// The colour of the first renderer named `name` under `root`.
engine::Vec4 ColourOf(engine::GameObject& root, const std::string& name) {
  for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->gameObject().Name() == name) return r->SharedMaterial()->Color();
  ADD_FAILURE() << "no renderer named " << name;
  return {};
}

TEST(LevelLook, TheLevelDataNamesTheLookAndTheLevelWearsIt) {
  ASSERT_EQ(LevelLook::Palettes().size(), LookNames::ALL.size());
  for (const char* name : {"", LookNames::MEADOW, LookNames::AUTUMN, LookNames::DESERT,
                           LookNames::SNOW, LookNames::DUSK}) {
    SCOPED_TRACE(std::string("look '") + name + "'");
    testsupport::MainSceneHarness h;
    h.content->Levels->Levels[0]->Look = name;
    h.Start();
    engine::GameObject& root = h.CurrentLevel().gameObject();
    const LevelLook* look = root.GetComponent<LevelLook>();
    ASSERT_NE(look, nullptr);
    const LevelLook::Palette& palette = LevelLook::Named(name);
    EXPECT_STREQ(look->Applied(), *name ? name : LookNames::MEADOW);
    EXPECT_EQ(palette.name, std::string(*name ? name : LookNames::MEADOW));

    EXPECT_EQ(ColourOf(root, "Roof"), palette.parts[static_cast<size_t>(Part::Roof)]);
    EXPECT_EQ(ColourOf(root, "Flag"), palette.parts[static_cast<size_t>(Part::Banner)]);
    EXPECT_EQ(ColourOf(root, "Crown"), palette.parts[static_cast<size_t>(Part::Leaves)]);
    EXPECT_EQ(ColourOf(root, "Wall"), palette.parts[static_cast<size_t>(Part::Stone)]);
    EXPECT_EQ(ColourOf(root, "Road"), palette.ground.road);
    EXPECT_EQ(ColourOf(root, "Cell"), palette.ground.stoneA);
    engine::Scene& scene = root.GetScene();
    EXPECT_EQ(scene.FindObjectOfType<engine::Camera>()->BackgroundColor(), palette.grass);
    const engine::Light& light = *scene.FindObjectOfType<engine::Light>();
    EXPECT_EQ(light.Color(), palette.lightColor);
    EXPECT_EQ(light.AmbientColor(), palette.ambient);
    EXPECT_FLOAT_EQ(light.Intensity(), palette.lightIntensity);
  }
}

// Each level object owns its materials: a later level in another look does
// not recolour an earlier one's.
TEST(LevelLook, TwoLevelsOfDifferentLooksShareNoMaterial) {
  engine::MaterialRef snowRoof;
  {
    testsupport::MainSceneHarness h;
    h.content->Levels->Levels[0]->Look = LookNames::SNOW;
    h.Start();
    snowRoof = h.CurrentLevel().gameObject().GetComponent<LevelLook>()->Material(Part::Roof);
  }
  testsupport::MainSceneHarness h;
  h.content->Levels->Levels[0]->Look = LookNames::DESERT;
  h.Start();
  const engine::MaterialRef& desertRoof =
      h.CurrentLevel().gameObject().GetComponent<LevelLook>()->Material(Part::Roof);
  EXPECT_NE(desertRoof, snowRoof);
  EXPECT_EQ(snowRoof->Color(),
            LevelLook::Named(LookNames::SNOW).parts[static_cast<size_t>(Part::Roof)]);
  EXPECT_EQ(desertRoof->Color(),
            LevelLook::Named(LookNames::DESERT).parts[static_cast<size_t>(Part::Roof)]);
}

// The enemies stand on the cells and wait on the road beside the field: on
// every look their five body colours keep well away from the cells' stones
// and the field, the cells stay light, and the light is bright enough for the
// colours (and the colour-blind shapes in them) to read.
TEST(LevelLook, EveryLookKeepsTheEnemiesColoursApartFromTheField) {
  const auto content = ContentLoader::LoadOrThrow(engine::Paths::DefaultResourcesPath());
  auto luma = [](engine::Vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
  for (const LevelLook::Palette& palette : LevelLook::Palettes()) {
    SCOPED_TRACE(palette.name);
    EXPECT_GT(luma(palette.ground.stoneA), 0.6f);
    EXPECT_GT(luma(palette.ground.stoneB), 0.6f);
    EXPECT_GE(palette.lightIntensity, 0.9f);
    EXPECT_GT(luma(engine::Vec4(palette.ambient, 1)), 0.4f);
    for (const auto& body : content->Assets->BodyMaterials) {
      SCOPED_TRACE(body->Name());
      for (engine::Vec4 ground : {palette.ground.stoneA, palette.ground.stoneB, palette.grass})
        EXPECT_GT(glm::distance(engine::Vec3(body->Color()), engine::Vec3(ground)), 0.3f);
    }
  }
}

}  // namespace
