#pragma once
// Approximate comparison and rounding of 3D vectors (positions on the grid).
#include "platform/scene/Transform.h"

class Vector3Extensions {
 public:
  // Each component approximately equal (the float tolerance of MathHelper).
  static bool Approximately(engine::Vec3 v1, engine::Vec3 v2);
  // Round half to even, per component. Components that do not fit a 32-bit
  // integer raise std::out_of_range.
  static engine::Vec3Int RoundVector3ToInt(engine::Vec3 v);
  // Rounding with hysteresis on x and z: the cell changes only once the
  // position is more than half a cell plus minOffset away from prevTilePos.
  static engine::Vec3Int RoundVector3ToIntWithMinOffset(engine::Vec3 v, engine::Vec3Int prevTilePos,
                                                        float minOffset);
};
