// The three level objects, each built by the game for the largest grid it
// frames: castle just beyond the front row and across the grid, turrets on
// it, spawn points behind the queues, decorations off the battlefield.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/templates/LevelTemplates.h"
#include "core/ContentLoader.h"
#include "grid/ArrowsManager.h"
#include "input/FirstTutorial.h"
#include "input/SecondTutorial.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/MainSceneHarness.h"

namespace {

struct Box {
  engine::Vec3 min{std::numeric_limits<float>::max()};
  engine::Vec3 max{std::numeric_limits<float>::lowest()};
  bool empty = true;
};

// World bounds of every renderer in the subtree of `object`.
Box Bounds(const engine::GameObject& object) {
  Box box;
  for (engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::Mesh& mesh = *r->GetMesh();
    const glm::mat4 world = r->transform().LocalToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      engine::Vec3 local(corner & 1 ? mesh.BoundsMax().x : mesh.BoundsMin().x,
                         corner & 2 ? mesh.BoundsMax().y : mesh.BoundsMin().y,
                         corner & 4 ? mesh.BoundsMax().z : mesh.BoundsMin().z);
      engine::Vec3 p = engine::Vec3(world * glm::vec4(local, 1.0f));
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
      box.empty = false;
    }
  }
  return box;
}

TEST(LevelTemplates, EachLevelObjectFramesItsLargestGrid) {
  for (const LevelTemplates::Frame& frame : LevelTemplates::Frames()) {
    SCOPED_TRACE(frame.name);
    EXPECT_EQ(ContentLoader::LevelTemplateMaxGrid(frame.name),
              engine::Vec2Int(frame.columns, frame.rows))
        << "the content's rules know the same sizes";

    testsupport::MainSceneHarness h;
    LevelData& first = *h.content->Levels->Levels[0];
    first.Level = frame.name;
    first.Decorations = StringTable2D(frame.columns, frame.rows);
    h.Start();
    Level& level = h.CurrentLevel();
    engine::GameObject& root = level.gameObject();
    EXPECT_NE(root.GetComponent<FirstTutorial>(), nullptr);
    EXPECT_NE(root.GetComponent<SecondTutorial>(), nullptr);

    const float halfW = static_cast<float>(frame.columns - 1) * 0.5f;  // outermost cell centres
    const float frontRow = static_cast<float>(frame.rows - 1) * 0.5f;
    const float entryRow = -frontRow;

    ASSERT_NE(level.castleTransform, nullptr);
    const Box castle = Bounds(level.castleTransform->gameObject());
    ASSERT_FALSE(castle.empty);
    // Beyond the front row's near edge, far enough that the camera sees the
    // row over it (BattlefieldFraming checks that picture), and no farther.
    EXPECT_GT(castle.min.z - frontRow, 0.5f) << "the castle's front";
    EXPECT_LT(castle.min.z - frontRow, 3.5f) << "the castle's front";
    EXPECT_LE(castle.min.x, -halfW - 0.5f);
    EXPECT_GE(castle.max.x, halfW + 0.5f);

    ASSERT_NE(level.sliderPivot, nullptr);
    // The health bar hangs from the castle's front, below its top.
    EXPECT_NEAR(level.CastlePosition().z, castle.min.z, 0.05f) << "the pivot on the castle";
    EXPECT_GT(level.CastlePosition().y, 1.0f);
    EXPECT_LT(level.CastlePosition().y, castle.max.y);

    ASSERT_NE(level.ArrowsManager, nullptr);
    ASSERT_GE(level.ArrowsManager->turrets.size(), 2u);
    for (engine::Transform* turret : level.ArrowsManager->turrets) {
      EXPECT_TRUE(turret->IsChildOf(*level.castleTransform));
      EXPECT_GT(turret->Position().y, 2.0f);
    }

    ASSERT_EQ(level.SpawnTransforms.size(), frame.queueX.size());
    for (size_t i = 0; i < level.SpawnTransforms.size(); ++i) {
      const engine::Vec3 spawn = level.SpawnTransforms[i]->Position();
      EXPECT_FLOAT_EQ(spawn.x, frame.queueX[i]);
      EXPECT_LE(std::abs(spawn.x), halfW);
      // Behind the last of ten slots of a queue whose head is 1.5 behind the entry row.
      EXPECT_LT(spawn.z, entryRow - 1.5f - 9.0f);
      if (i > 0) {
        EXPECT_GT(spawn.x, level.SpawnTransforms[i - 1]->Position().x);
      }
    }

    ASSERT_EQ(level.visuals.size(), 3u);
    for (engine::GameObject* v : level.visuals) {
      const Box box = Bounds(*v);
      ASSERT_FALSE(box.empty) << v->Name();
      for (engine::MeshRenderer* r : v->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Vec3 p = r->transform().Position();
        EXPECT_TRUE(std::abs(p.x) > halfW + 0.5f || p.z < entryRow - 0.5f || p.z > frontRow + 0.5f)
            << v->Name() << " has a part on the battlefield at " << p.x << ", " << p.z;
      }
    }
  }
}

}  // namespace
