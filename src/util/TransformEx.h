#pragma once
// Clearing out the children of a scene transform (lists, grids of cells).
#include "platform/scene/Transform.h"

class TransformEx {
 public:
  // Every direct child goes at the end of this frame; until then they are still there.
  static engine::Transform& KIV_DestroyAllChildren(engine::Transform& transform);
  // Every direct child, inactive ones included, is gone when this returns.
  static engine::Transform& KIV_DestroyImmediateAllChildren(engine::Transform& transform);
};
