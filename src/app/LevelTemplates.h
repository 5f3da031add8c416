#pragma once
// The three level objects, by the largest grid they frame: a castle with a
// keep and towers whose front stands 1.5 units beyond the grid's front row,
// turrets on the towers, a pivot over the castle for the health bar, a few
// alternative decorations, and one spawn point per wait queue far behind the
// entry row. Grid cell (x, y) is at (x - (W-1)/2, 0, y - (H-1)/2); the castle
// is towards +z.
#include <vector>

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

  // World z of the castle's front for a grid of `rows` rows.
  static float CastleFrontZ(int rows) { return (rows - 1) * 0.5f + 1.5f; }
  // World z of the spawn points: beyond the end of a ten-deep queue whose head
  // stands 1.5 units behind the entry row.
  static float SpawnZ(int rows) { return -((rows - 1) * 0.5f + 1.5f + 10.0f + 2.0f); }
};
