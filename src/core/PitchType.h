#pragma once
// How a requested sound is pitched.
#include <cstdint>

enum class PitchType : int32_t {
  Normal = 0,
  Low = 1,
  High = 2,
  RandomLow = 3,
  RandomNormal = 4,
  RandomHigh = 5,
};
