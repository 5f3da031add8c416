#pragma once
// One standing barricade of a level snapshot.
#include <cstdint>

#include "platform/scene/Transform.h"

class BarricadeData {
 public:
  BarricadeData() = default;
  BarricadeData(engine::Vec2Int index, int32_t hp) : Index(index), HP(hp) {}

  engine::Vec2Int Index{0, 0};  // the node (X, Y)
  int32_t HP = 0;

  bool operator==(const BarricadeData&) const = default;
};
