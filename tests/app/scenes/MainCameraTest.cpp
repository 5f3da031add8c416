// The main camera of the Main scene frames the grid of every level object
// with the heads of its queues above it and the castle below it, on a 9:16
// phone, a tall phone and a tablet (the queues' tails may run off the top).
#include <gtest/gtest.h>

#include <string>

#include "app/templates/LevelTemplates.h"
#include "platform/render/Camera.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;

TEST(MainCamera, EveryCellAndQueueSlotIsOnScreenWithTheCastleAtTheBottom) {
  struct Screen {
    int width, height;
  } screens[] = {{540, 960}, {1080, 2340}, {1536, 2048}};
  for (const LevelTemplates::Frame& frame : LevelTemplates::Frames()) {
    for (const Screen& s : screens) {
      SCOPED_TRACE(std::string(frame.name) + " on " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      TurnHarness h;
      h.screenWidth = s.width;
      h.screenHeight = s.height;
      const int level =
          h.AddLevel("Framed", frame.columns, frame.rows, 2, 50, 0, 0, {}, frame.name);
      h.WriteProgress(TurnHarness::Fresh(level));
      h.Start();
      const engine::Camera* camera = engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      ASSERT_TRUE(camera->Orthographic());

      // Feet and heads of a standing enemy, with half a cell to spare around them.
      auto onScreen = [&](engine::Vec3 at, const std::string& what) {
        for (engine::Vec3 p : {at + engine::Vec3(-0.5f, 0, 0), at + engine::Vec3(0.5f, 1.5f, 0)}) {
          const engine::Vec3 screen = camera->WorldToScreenPoint(p);
          EXPECT_TRUE(screen.x >= 0 && screen.x < s.width && screen.y >= 0 && screen.y < s.height &&
                      screen.z > 0)
              << what << " shows at " << screen.x << ", " << screen.y;
        }
      };
      float lowestCell = 1e9f, highestCell = -1e9f;
      for (GridNode* n : h.Grid().GridToList()) {
        onScreen(n->Position, "cell (" + std::to_string(n->X) + ", " + std::to_string(n->Y) + ")");
        const float y = camera->WorldToScreenPoint(n->Position).y;
        lowestCell = std::min(lowestCell, y);
        highestCell = std::max(highestCell, y);
      }
      ASSERT_EQ(h.Enemies().WaitQueues.size(), frame.queueX.size());
      for (const WaitQueue& q : h.Enemies().WaitQueues) {
        onScreen(q.SlotPosition(0), "queue " + std::to_string(q.ID) + " head");
        for (int i = 0; i < q.Size; ++i)
          EXPECT_GT(camera->WorldToScreenPoint(q.SlotPosition(i)).y, highestCell)
              << "queues above the grid";
      }
      const engine::GameObject* castleObject =
          h.Game().CurrentLevel->gameObject().FindChild("Castle");
      ASSERT_NE(castleObject, nullptr);
      const engine::Vec3 castle = camera->WorldToScreenPoint(castleObject->transform().Position());
      EXPECT_LT(castle.y, lowestCell) << "the castle below the front row";
      EXPECT_GT(castle.y, 0) << "and its front on screen";
    }
  }
}

}  // namespace
