#pragma once
// The three level objects, by the largest grid they frame: a castle with a
// keep and towers, standing far enough beyond the grid's front row that the
// camera sees the whole front row above it, turrets on the towers, a pivot over the castle for the
// health bar, a few alternative decorations, and one spawn point per wait queue far behind the
// entry row. Grid cell (x, y) is at (x - (W-1)/2, 0, y - (H-1)/2); the castle
// is towards +z.
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

class LevelTemplates {
 public:
  struct Frame {
    const char* name;
    int columns;                // the widest grid the level frames
    int rows;                   // the deepest grid the level frames
    std::vector<float> queueX;  // x of each spawn point, one per wait queue
  };

  static const std::vector<Frame>& Frames();
  static void Register(engine::TemplateRegistry& registry);

  // How far the main camera (MainScene) tilts down over the grid; the
  // castle's place allows for it.
  static constexpr float CAMERA_TILT_DEGREES = 50.0f;
  // How far the towers stand beyond the outer columns' edges.
  static constexpr float TOWER_OUTSET = 0.8f;
  // Screen room (world units along the screen's up) between the front row's
  // near edge and the castle's top, and between that edge and the health bar.
  static constexpr float CASTLE_CLEARANCE = 0.08f;
  static constexpr float BAR_CLEARANCE = 0.2f;

  // World z of the castle's front for `castle` (built at the origin) before a
  // grid of `columns` x `rows`: its parts in front of the columns stay below
  // the front row as the main camera sees them, whatever they are.
  static float CastleFrontZFor(const engine::GameObject& castle, int columns, int rows);
  // World z of the spawn points: beyond the end of a ten-deep queue whose head
  // stands 1.5 units behind the entry row.
  static float SpawnZ(int rows) { return -((rows - 1) * 0.5f + 1.5f + 10.0f + 2.0f); }
};
