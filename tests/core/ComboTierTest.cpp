// The tier a combo earns, from the content's three thresholds, and the looks
// that climb with it.
#include <gtest/gtest.h>

#include <string>

#include "core/ComboTier.h"
#include "core/GameplayConfiguration.h"

namespace {

GameplayConfiguration Thresholds(int32_t show, int32_t great, int32_t mega) {
  GameplayConfiguration g;
  g.MinComboToShow = show;
  g.MinComboForGreat = great;
  g.MinComboForMega = mega;
  return g;
}

TEST(ComboTierTest, EachCountEarnsTheHighestTierWhoseThresholdItReaches) {
  struct Case {
    int32_t show, great, mega, combo;
    int32_t level;
    std::string title;
  };
  const Case cases[] = {
      {5, 6, 7, 0, ComboTier::NONE, ""},
      {5, 6, 7, 4, ComboTier::NONE, ""},
      {5, 6, 7, 5, ComboTier::COMBO, "COMBO!"},
      {5, 6, 7, 6, ComboTier::GREAT, "GREAT!"},
      {5, 6, 7, 7, ComboTier::MEGA, "MEGA COMBO!"},
      {5, 6, 7, 40, ComboTier::MEGA, "MEGA COMBO!"},
      // Tiers may share a threshold: the higher one wins.
      {3, 3, 8, 3, ComboTier::GREAT, "GREAT!"},
      {3, 8, 8, 8, ComboTier::MEGA, "MEGA COMBO!"},
      // A higher tier never shows without the banner, whatever the console set.
      {6, 2, 4, 5, ComboTier::NONE, ""},
      {6, 2, 4, 6, ComboTier::MEGA, "MEGA COMBO!"},
      // Content that names no higher tiers leaves the banner plain.
      {3, GameplayConfiguration::NO_TIER, GameplayConfiguration::NO_TIER, 90, ComboTier::COMBO,
       "COMBO!"},
  };
  for (const Case& c : cases) {
    const ComboTier& tier = ComboTier::For(c.combo, Thresholds(c.show, c.great, c.mega));
    EXPECT_EQ(tier.level, c.level)
        << c.combo << " with " << c.show << "/" << c.great << "/" << c.mega;
    EXPECT_EQ(tier.title, c.title) << c.combo;
  }
}

TEST(ComboTierTest, EachTierUpSoundsHigherShakesHarderAndThrowsMoreSparks) {
  const ComboTier& none = ComboTier::Of(ComboTier::NONE);
  EXPECT_EQ(none.shake, 0.0f);
  EXPECT_EQ(none.sparks, 0);
  for (int32_t level = ComboTier::COMBO; level <= ComboTier::MEGA; ++level) {
    const ComboTier& below = ComboTier::Of(level - 1);
    const ComboTier& tier = ComboTier::Of(level);
    EXPECT_EQ(tier.level, level);
    EXPECT_GE(tier.pitch, below.pitch) << level;
    EXPECT_GT(tier.shake, below.shake) << level;
    EXPECT_GT(tier.sparks, below.sparks) << level;
  }
  EXPECT_GT(ComboTier::Of(ComboTier::MEGA).pitch, ComboTier::Of(ComboTier::COMBO).pitch);
  // Levels out of range read as the nearest tier.
  EXPECT_EQ(ComboTier::Of(-3).level, ComboTier::NONE);
  EXPECT_EQ(ComboTier::Of(9).level, ComboTier::MEGA);
}

}  // namespace
