#pragma once
// What an enemy is doing; the numbers are the values of the animation
// parameter "Speed".
#include <cstdint>

enum class EnemyState : int32_t {
  Idle = 0,
  Walk = 1,
  Run = 2,
  Attack = 3,
};
