#pragma once
// The project's object layers. Enemies on INPUT can be tapped; the tutorials
// move enemies to DEFAULT to keep taps off them.
class Layers {
 public:
  static constexpr const char* DEFAULT = "Default";
  static constexpr int DEFAULT_INT = 0;
  static constexpr const char* TRANSPARENT_FX = "TransparentFX";
  static constexpr int TRANSPARENT_FX_INT = 1;
  static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
  static constexpr int IGNORE_RAYCAST_INT = 2;
  static constexpr const char* INPUT = "Input";
  static constexpr int INPUT_INT = 3;
  static constexpr const char* WATER = "Water";
  static constexpr int WATER_INT = 4;
  static constexpr const char* UI = "UI";
  static constexpr int UI_INT = 5;
  static constexpr const char* TUTORIALSTICKMAN = "tutorial_stickman";
  static constexpr int TUTORIALSTICKMAN_INT = 6;
};
