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

// The enemies of a later wave waited grey in their queues: on the grid they
// wear their shape as those of the first wave do.
TEST(ColorMarkTest, AnEnemyThatWaitedGreyInItsQueueWearsItsShapeOnTheGrid) {
  TurnHarness h;
  const int level = h.AddLevel("Later", 3, 4, 4);
  // Pairs stay on the board after the first, so the turn re-colours nothing.
  PlayerProgress p =
      TurnHarness::Resume(level, "Later", {"nr nr nb", "ng ng nb", "nb nb ng", "ng ng nr"});
  p.colorBlindShapes = true;
  h.WriteProgress(p);
  h.Start();
  ASSERT_TRUE(h.Settle());
  std::set<const Enemy*> waited;
  for (const WaitQueue& q : h.Enemies().WaitQueues) {
    for (int32_t i = 0; i < q.Count(); ++i) {
      ASSERT_TRUE(q[i]->IsGray());
      waited.insert(q[i]);
    }
  }
  ASSERT_FALSE(waited.empty());

  ASSERT_TRUE(h.TapCell(0, 3));
  ASSERT_TRUE(h.Settle());
  int fromQueues = 0;
  for (int x = 0; x < h.Grid().Width(); ++x)
    for (int y = 0; y < h.Grid().Height(); ++y) {
      const Enemy* e = h.Grid().Grid(x, y)->Enemy;
      if (!e || e->Color == MatColor::None || e->Type == EnemyType::Fire ||
          e->Type == EnemyType::Ice)
        continue;
      const bool queued = waited.count(e) > 0;
      fromQueues += queued;
      const ColorMark* mark = e->GetComponent<ColorMark>();
      EXPECT_TRUE(mark->Shown() && mark->ShownColor() == e->Color)
          << "(" << x << ", " << y << ") " << MatColorName(e->Color)
          << (queued ? ", from a queue" : "");
    }
  EXPECT_GT(fromQueues, 0) << h.Board();
  EXPECT_EQ(h.Count("NoMoves"), 0) << "a re-colouring would hide the fault";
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
