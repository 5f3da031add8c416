// The bot taps an enemy only where the tap reaches it: a control of the
// interface over the enemy (the pause button over the entry row) takes the
// tap, and pressing it would open the pause and hold the game.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TurnHarness.h"
#include "ui/GamePause.h"

namespace {

using testsupport::TurnHarness;

struct CoverCase {
  const char* name;
  bool clickable;  // a button, or a picture that only draws
  bool reachable;  // whether the bot still finds a point on the enemy
};

class BotAim : public ::testing::TestWithParam<CoverCase> {};

TEST_P(BotAim, AimsOnlyWhereTheTapReachesTheEnemy) {
  const CoverCase& c = GetParam();
  TurnHarness h;
  const int level = h.AddLevel("Level_Covered", 3, 4, 0);
  h.WriteProgress(TurnHarness::Resume(level, "Level_Covered",
                                      {".. .. ..", ".. .. ..", ".. .. ..", ".. nr nr"}));
  h.Start();
  ASSERT_TRUE(h.Settle());
  Enemy* enemy = h.Grid().Grid(1, 0)->Enemy;
  ASSERT_NE(enemy, nullptr);
  const int mask = h.content->Gameplay->InputLayerMask;
  const std::optional<engine::Vec2> open = AutoPlayer::AimAt(*enemy, mask);
  ASSERT_TRUE(open.has_value());

  // A cover over the whole field, on top of everything.
  auto* root = engine::ui::RectTransform::CreateObject(h.Scene(), "Cover canvas");
  root->gameObject().AddComponent<engine::ui::Canvas>()->sortingOrder = 1000;
  auto* cover = engine::ui::RectTransform::CreateObject(h.Scene(), "Cover", &root->transform());
  cover->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
  cover->SetSizeDelta(engine::Vec2(h.screenWidth, h.screenHeight) * 2.0f);
  cover->gameObject().AddComponent<engine::ui::Image>();
  int presses = 0;
  if (c.clickable)
    cover->gameObject().AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++presses; });
  h.Frames(1);

  const std::optional<engine::Vec2> covered = AutoPlayer::AimAt(*enemy, mask);
  ASSERT_EQ(covered.has_value(), c.reachable);
  if (covered) {
    EXPECT_EQ(*covered, *open);
  }

  // A bot in that spot plays on without ever pressing the cover.
  std::ostringstream out;
  auto bot = AutoPlayer::Bot(h.Runner(), h.Watch(), 1, out);
  for (int frame = 0; frame < 600 && bot->Step(); ++frame) h.Frames(1);
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(h.Watch().Turns() > 0, c.reachable) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Covers, BotAim,
                         ::testing::Values(CoverCase{"Button", true, false},
                                           CoverCase{"Picture", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
