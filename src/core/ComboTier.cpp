#include "core/ComboTier.h"

#include <algorithm>

#include "core/GameplayConfiguration.h"

namespace {
// Pitches climb by musical steps (unison, a major third, a fifth) so the
// tiers sound like one rising fanfare.
constexpr ComboTier TIERS[] = {
    {ComboTier::NONE, "", 1.0f, 0.0f, 0},
    {ComboTier::COMBO, "COMBO!", 1.0f, 0.08f, 24},
    {ComboTier::GREAT, "GREAT!", 1.26f, 0.16f, 48},
    {ComboTier::MEGA, "MEGA COMBO!", 1.5f, 0.28f, 96},
};
}  // namespace

const ComboTier& ComboTier::Of(int32_t level) { return TIERS[std::clamp(level, NONE, MEGA)]; }

const ComboTier& ComboTier::For(int32_t combo, const GameplayConfiguration& gameplay) {
  if (combo >= gameplay.MinComboForMega && combo >= gameplay.MinComboToShow) return Of(MEGA);
  if (combo >= gameplay.MinComboForGreat && combo >= gameplay.MinComboToShow) return Of(GREAT);
  if (combo >= gameplay.MinComboToShow) return Of(COMBO);
  return Of(NONE);
}
