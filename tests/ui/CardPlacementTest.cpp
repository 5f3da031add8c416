// Where a card finds room: at full size where it can, else the largest scale
// that fits (a shape listed later only when it fits larger), the spot nearest
// its preferred point, always inside the area and a gap away from what it
// keeps clear; nowhere when nothing fits at the smallest scale.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/CardPlacement.h"

namespace {

using engine::Vec2;
using engine::ui::Rect;

constexpr float GAP = 10;

bool Apart(const Rect& a, const Rect& b, float gap) {
  return a.xMax() + gap <= b.xMin + 1e-3f || b.xMax() + gap <= a.xMin + 1e-3f ||
         a.yMax() + gap <= b.yMin + 1e-3f || b.yMax() + gap <= a.yMin + 1e-3f;
}

TEST(CardPlacementTest, TheCardTakesTheLargestRoomClearOfTheBoardAndControls) {
  // A 400 x 800 portrait screen, y up; the board from the bottom up to 600.
  const Rect area{0, 0, 400, 800};
  const Rect board{50, 0, 300, 600};
  const CardPlacement::Shape wide{Vec2(300, 100), Vec2(200, 800)};
  const CardPlacement::Shape side{Vec2(100, 200), Vec2(0, 400)};
  struct Case {
    std::string name;
    std::vector<Rect> keepClear;
    std::vector<CardPlacement::Shape> shapes;
    std::optional<Rect> expected;  // none: no room
    float scale;
    size_t shape;
  };
  const std::vector<Case> cases = {
      {"room above the board: full size, centred at the top",
       {board},
       {wide, side},
       Rect{50, 700, 300, 100},
       1.0f,
       0},
      // The strip above the board is 800 - 700 - 10 = 90 high (the wide card
      // is 100 at full size): it shrinks to 0.9, the largest step that fits.
      {"a lower top bar: shrunk to fit",
       {board, Rect{0, 710, 400, 90}},
       {wide},
       Rect{65, 610, 270, 90},
       0.9f,
       0},
      // Whole, it meets the controls at any height above the board; at 0.95
      // it passes left of them, as near the middle as they let it.
      {"the controls at the top right push it left",
       {board, Rect{300, 700, 100, 100}},
       {wide, side},
       Rect{5, 705, 285, 95},
       0.95f,
       0},
      // The wide shape fits only at 0.5; the side one fits whole beside a
      // narrower board, so it wins though listed second.
      {"a later shape that fits larger wins",
       {Rect{110, 0, 290, 740}},
       {wide, side},
       Rect{0, 300, 100, 200},
       1.0f,
       1},
      {"no room at the smallest scale", {Rect{0, 0, 400, 760}}, {wide, side}, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CardPlacement> spot =
        CardPlacement::Find(area, c.keepClear, c.shapes, GAP, 0.5f);
    ASSERT_EQ(spot.has_value(), c.expected.has_value());
    if (!spot) continue;
    EXPECT_NEAR(spot->scale, c.scale, 1e-4f);
    EXPECT_EQ(spot->shape, c.shape);
    EXPECT_NEAR(spot->rect.xMin, c.expected->xMin, 1e-3f);
    EXPECT_NEAR(spot->rect.yMin, c.expected->yMin, 1e-3f);
    EXPECT_NEAR(spot->rect.width, c.expected->width, 1e-3f);
    EXPECT_NEAR(spot->rect.height, c.expected->height, 1e-3f);
    EXPECT_TRUE(spot->rect.xMin >= area.xMin && spot->rect.yMin >= area.yMin &&
                spot->rect.xMax() <= area.xMax() && spot->rect.yMax() <= area.yMax());
    for (const Rect& r : c.keepClear) EXPECT_TRUE(Apart(spot->rect, r, GAP));
  }
}

}  // namespace
