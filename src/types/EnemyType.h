#pragma once
// The kinds of enemy. Fire, Lighting (the lightning enemy) and Ice are the
// modifiers; a Viking needs two taps (its helmet goes first).
#include <cstdint>

enum class EnemyType : int32_t {
  Regular = 0,
  Fire = 1,
  Lighting = 2,
  Ice = 3,
  Viking = 4,
};

// "Regular" … "Viking"; "Unknown" for other values.
const char* EnemyTypeName(EnemyType type);
