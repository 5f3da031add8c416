// The colour-blind shapes on the battlefield: which enemies wear one, and
// that it follows the settings' switch and the enemy's colour.
#include <gtest/gtest.h>

#include <set>

#include "enemies/ColorMark.h"
#include "support/TurnHarness.h"

namespace {

using testsupport::TurnHarness;

TEST(ColorMarkTest, EveryColouredEnemyOnTheGridWearsItsShapeWhileTheSwitchIsOn) {
  TurnHarness h;
  const int level = h.AddLevel("Marks", 3, 4, 2);
  PlayerProgress p =
      TurnHarness::Resume(level, "Marks", {"nr lb f-", "i- vr nb", ".. .. ..", ".. .. .."});
  p.colorBlindShapes = true;
  h.WriteProgress(p);
  h.Start();
  ASSERT_TRUE(h.Settle());

  auto check = [&h](bool on) {
    int shown = 0;
    for (Enemy* e : h.Enemies().AllEnemies()) {
      const ColorMark* mark = e->GetComponent<ColorMark>();
      ASSERT_NE(mark, nullptr);
      const bool coloured = !e->IsGray() && e->Color != MatColor::None &&
                            e->Type != EnemyType::Fire && e->Type != EnemyType::Ice;
      EXPECT_EQ(mark->Shown(), on && coloured)
          << EnemyTypeName(e->Type) << " " << MatColorName(e->Color)
          << (e->IsGray() ? " grey" : "");
      if (mark->Shown()) {
        EXPECT_EQ(mark->ShownColor(), e->Color);
        ++shown;
      }
    }
    if (on) EXPECT_GE(shown, 4);  // the red, blue and viking ones at least
  };
  check(true);
  h.Game().Progress.colorBlindShapes = false;
  h.Frames(1);
  check(false);
  h.Game().Progress.colorBlindShapes = true;
  h.Frames(1);
  check(true);
}

TEST(ColorMarkTest, TheFiveShapesDifferInOutline) {
  // Told apart by corners and by how far they reach: no two alike.
  std::set<std::pair<size_t, int>> seen;
  for (int c = 0; c < ColorMark::SHAPE_COUNT; ++c) {
    const std::vector<engine::Vec2> outline = ColorMark::Outline(static_cast<MatColor>(c));
    float top = -1;
    for (const engine::Vec2& v : outline) top = std::max(top, v.y);
    EXPECT_TRUE(seen.insert({outline.size(), static_cast<int>(top * 100)}).second)
        << MatColorName(static_cast<MatColor>(c));
  }
  EXPECT_TRUE(ColorMark::Outline(MatColor::None).empty());
}

}  // namespace
