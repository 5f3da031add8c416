#pragma once
// Queries on the children of a scene transform.
#include <vector>

#include "platform/scene/Transform.h"

class TransformExtensions {
 public:
  // The direct children in sibling order; inactive ones only when asked.
  // Nothing when the parent itself is inactive and inactive ones are not wanted.
  static std::vector<engine::Transform*> KIV_GetFirstLevelChildren(engine::Transform& parent,
                                                                   bool includeInactive);
};
