#pragma once
// Enemy colours. The number indexes the per-colour material and effect arrays
// of AssetsConfiguration; None marks an enemy without a colour (fire, ice).
#include <cstdint>

enum class MatColor : int32_t {
  Blue = 0,
  Green = 1,
  Purple = 2,
  Red = 3,
  Yellow = 4,
  None = 5,
};

// "Blue" … "None"; "Unknown" for other values.
const char* MatColorName(MatColor color);
