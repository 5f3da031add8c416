// What a player sees and hears of a tap beyond the rules, through the real tap
// path: a refused tap (a lone enemy) makes its enemy wobble with a soft sound
// and changes nothing else; an accepted turn's combo throws sparks over the
// tapped cell and shakes the view, more for each tier.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioConfiguration.h"
#include "core/ComboTier.h"
#include "core/ContentLoader.h"
#include "enemies/Enemy.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "support/TurnHarness.h"
#include "types/TemplateNames.h"

namespace {

using testsupport::TurnHarness;
using Rows = std::vector<std::string>;

std::shared_ptr<AudioConfiguration> GameAudio() {
  static std::shared_ptr<AudioConfiguration> audio = [] {
    ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
    EXPECT_TRUE(loader.Ok());
    return loader.Content()->Audio;
  }();
  return audio;
}

// The small level with the game's sounds and tiers at 3, 4 and 6.
void Begin(TurnHarness& h, const Rows& rows) {
  h.content->Audio = GameAudio();
  h.content->Gameplay->MinComboToShow = 3;
  h.content->Gameplay->MinComboForGreat = 4;
  h.content->Gameplay->MinComboForMega = 6;
  const int level = h.AddLevel("Feedback", 3, 4, 2);
  h.WriteProgress(TurnHarness::Resume(level, "Feedback", rows));
  h.Start();
  ASSERT_TRUE(h.Settle());
}

float DegreesBetween(engine::Quat a, engine::Quat b) {
  return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

int StartedSince(int64_t frame, const std::string& clip) {
  int n = 0;
  for (const auto& e : engine::Audio::Current().StartedEffects())
    if (e.frame >= frame && e.clip == clip) ++n;
  return n;
}

TEST(TurnFeedbackTest, ARefusedTapWobblesItsEnemyAndSoundsButChangesNothing) {
  TurnHarness h;
  // The blue enemy in the middle of the front row has no blue neighbour; the
  // yellow pair keeps the board playable.
  Begin(h, {"nr nb nr", "nb ny ny", ".. .. ..", ".. .. .."});
  Enemy* lone = h.Grid().Grid(1, 3)->Enemy;
  ASSERT_NE(lone, nullptr);
  engine::Transform& model = lone->ActiveModel()->transform();
  const engine::Quat rest = model.LocalRotation();
  const engine::Vec3 standing = lone->transform().Position();
  const std::string board = h.Board();
  const int64_t tappedAt = h.Engine().GetTime().frameCount;

  EXPECT_FALSE(h.TapCell(1, 3)) << "a lone enemy starts no turn";
  float widest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    widest = std::max(widest, DegreesBetween(rest, model.LocalRotation()));
    h.Frames(1);
  }
  EXPECT_GT(widest, 5.0f) << "the model sways";
  EXPECT_LT(widest, 20.0f) << "a small wobble";
  // A second tap while it sways starts it again; it still settles at rest.
  EXPECT_FALSE(h.TapCell(1, 3));
  h.Frames(5);
  EXPECT_GT(DegreesBetween(rest, model.LocalRotation()), 1.0f);
  h.Seconds(Enemy::WOBBLE_SECONDS + 0.1);
  EXPECT_LT(DegreesBetween(rest, model.LocalRotation()), 0.01f);

  EXPECT_EQ(StartedSince(tappedAt, AudioConfiguration::REFUSED_TAP_CLIP), 2);
  // The rule stands: no lock, no arrows, no combo, the board and the enemy as they were.
  EXPECT_TRUE(h.journal.empty()) << ::testing::PrintToString(h.journal);
  EXPECT_EQ(h.Board(), board);
  EXPECT_EQ(h.Grid().Grid(1, 3)->Enemy, lone);
  EXPECT_EQ(lone->transform().Position(), standing);
  EXPECT_TRUE(h.Input().InputEnabled());
  EXPECT_EQ(h.Watch().Turns(), 0);
}

TEST(TurnFeedbackTest, EachTierOfComboThrowsMoreSparksAndShakesTheViewHarder) {
  struct Case {
    const char* what;
    Rows rows;  // the tap is on the top-left cell, a red enemy
    int32_t combo;
    int32_t level;
  };
  const Case cases[] = {
      {"two, below the banner",
       {"nr nr nb", "nb ny ny", ".. .. ..", ".. .. .."},
       2,
       ComboTier::NONE},
      {"three", {"nr nr nb", "nr nb nb", ".. .. ..", ".. .. .."}, 3, ComboTier::COMBO},
      {"four", {"nr nr nr", "nr nb nb", ".. .. ..", ".. .. .."}, 4, ComboTier::GREAT},
      {"six", {"nr nr nr", "nr nr nr", ".. .. ..", ".. .. .."}, 6, ComboTier::MEGA},
  };
  float previousSwing = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TurnHarness h;
    Begin(h, c.rows);
    const ComboTier& tier = ComboTier::Of(c.level);
    engine::Transform& view = engine::Camera::Main()->transform();
    const engine::Vec3 framed = view.Position();
    const engine::Vec3 cell = h.Grid().Grid(0, 3)->Position;
    ASSERT_TRUE(h.TapCell(0, 3));

    float swing = 0;
    int sparks = 0;
    engine::GameObject* burst = nullptr;
    for (int frame = 0; frame < 60; ++frame) {
      h.Frames(1);
      swing = std::max(swing, glm::length(view.Position() - framed));
      if (!burst) burst = h.Scene().Find(TemplateNames::COMBO_BURST);
      if (auto* p = burst ? burst->GetComponentInChildren<engine::ParticleSystem>() : nullptr)
        sparks = std::max(sparks, p->ParticleCount());
    }
    ASSERT_EQ(h.Count("OnCombo:" + std::to_string(c.combo) + ",0"), 1);
    EXPECT_EQ(sparks, tier.sparks);
    if (c.level == ComboTier::NONE) {
      EXPECT_EQ(burst, nullptr);
      EXPECT_EQ(swing, 0.0f);
      continue;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(glm::length(burst->transform().Position() - cell - engine::Vec3(0, 1.5f, 0)), 1e-4f);
    EXPECT_GT(swing, 0.3f * tier.shake);
    EXPECT_LE(swing, 1.2f * tier.shake);
    EXPECT_GT(swing, previousSwing) << "a higher tier swings wider";
    previousSwing = swing;
    // The view is back where the framing put it.
    EXPECT_LT(glm::length(view.Position() - framed), 1e-4f);
  }
}

}  // namespace
