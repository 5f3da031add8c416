#pragma once
// Drawing-order layers; the id is the layer's identifier as the renderer keeps it.
#include <cstdint>

class SortingLayers {
 public:
  static constexpr const char* DEFAULT = "Default";
  static constexpr int32_t DEFAULT_ID = 0;
  static constexpr const char* TUTORIALSTICKMAN = "tutorial_stickman";
  static constexpr int32_t TUTORIALSTICKMAN_ID = -1179773153;
};
