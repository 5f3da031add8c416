#pragma once
// One enemy of a level snapshot: on a grid node, or waiting in a queue.
#include <cstdint>

#include "platform/scene/Transform.h"
#include "types/EnemyType.h"
#include "types/MatColor.h"

class EnemyData {
 public:
  EnemyData() = default;
  EnemyData(EnemyType type, MatColor color, bool isGrid, engine::Vec2Int gridIndex,
            int32_t queueNumber, int32_t queueIndex)
      : Type(type),
        Color(color),
        IsGrid(isGrid),
        GridIndex(gridIndex),
        QueueNumber(queueNumber),
        QueueIndex(queueIndex) {}

  EnemyType Type = EnemyType::Regular;
  MatColor Color = MatColor::Blue;
  bool IsGrid = false;
  engine::Vec2Int GridIndex{0, 0};  // the node for a grid enemy; (0, 0) in a queue
  int32_t QueueNumber = -1;         // the queue's ID; -1 on the grid
  int32_t QueueIndex = -1;          // place in the queue, 0 = head; -1 on the grid

  bool operator==(const EnemyData&) const = default;
};
