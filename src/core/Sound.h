#pragma once
// Sound requests; the number selects a clip array of AudioConfiguration.
#include <cstdint>

enum class Sound : int32_t {
  Null = 0,
  Jump = 1,
  Run = 2,
};
