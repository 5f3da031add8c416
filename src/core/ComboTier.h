#pragma once
// How loudly a turn's combo is celebrated. The thresholds are content
// (GameplayConfiguration: MinComboToShow, MinComboForGreat, MinComboForMega),
// set from how often a casual player reaches them; the looks of each tier are
// the game's own: each tier up sounds higher, shakes the view harder and
// throws more sparks.
#include <cstdint>

class GameplayConfiguration;

struct ComboTier {
  static constexpr int32_t NONE = 0, COMBO = 1, GREAT = 2, MEGA = 3;

  int32_t level = NONE;
  const char* title = "";  // the banner's top line
  float pitch = 1;         // playback rate of the combo sound
  float shake = 0;         // world units the camera swings
  int32_t sparks = 0;      // particles of the burst over the tapped cell

  // The tier a combo of `combo` enemies earns.
  static const ComboTier& For(int32_t combo, const GameplayConfiguration& gameplay);
  static const ComboTier& Of(int32_t level);
};
