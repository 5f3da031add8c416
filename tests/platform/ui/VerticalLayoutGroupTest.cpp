// Stacking rows with a vertical layout group.
#include "platform/ui/UiFixture.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class VerticalLayoutGroupTest : public UiTest {};

TEST_F(VerticalLayoutGroupTest, RowsStackFromTheTopAndTheHeightFollows) {
  // 400 wide, top edge at y = 1200.
  RectTransform* column =
      MakeRect("Column", nullptr, Vec2(0, 200), Vec2(400, 0), Vec2(0.5f), Vec2(0.5f, 1));
  auto* layout = column->gameObject().AddComponent<VerticalLayoutGroup>();
  layout->paddingLeft = 10;
  layout->paddingRight = 30;
  layout->paddingTop = 20;
  layout->paddingBottom = 5;
  layout->spacing = 10;
  layout->fitHeight = true;
  RectTransform* a = MakeRect("A", column, Vec2(0.0f), Vec2(50, 100));
  RectTransform* hidden = MakeRect("Hidden", column, Vec2(0.0f), Vec2(50, 500));
  hidden->gameObject().SetActive(false);
  RectTransform* b = MakeRect("B", column, Vec2(0.0f), Vec2(50, 100), Vec2(0.3f), Vec2(0, 0));
  RectTransform* c = MakeRect("C", column, Vec2(0.0f), Vec2(50, 50));
  Frames(1);

  ExpectRect(a->ScreenRect(), {310, 1080, 360, 100});
  ExpectRect(b->ScreenRect(), {310, 970, 360, 100});  // its pivot does not matter
  ExpectRect(c->ScreenRect(), {310, 910, 360, 50});
  EXPECT_NEAR(column->rect().height, 20 + 250 + 2 * 10 + 5, 1e-3f);
  ExpectRect(column->ScreenRect(), {300, 1200 - 295, 400, 295});

  // A row that grows pushes the ones below it down at the next frame.
  a->SetSizeDelta(Vec2(360, 200));
  Frames(1);
  EXPECT_NEAR(c->ScreenRect().yMin, 810, 1e-3f);
  EXPECT_NEAR(column->rect().height, 395, 1e-3f);
  // Without width control the rows keep their widths.
  layout->childControlWidth = false;
  c->SetSizeDelta(Vec2(80, 50));
  layout->Rebuild();
  ExpectRect(c->ScreenRect(), {310, 810, 80, 50});
}

}  // namespace
}  // namespace uitest
