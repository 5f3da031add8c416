// Anchors, pivots, offsets and their conversions; the canvas scaler; keeping
// the Transform and the rect in step.
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // 400x200 in the middle of the screen: (300, 900) to (700, 1100).
    panel_ = MakeRect("Panel", nullptr, Vec2(0.0f), Vec2(400, 200));
  }
  RectTransform* panel_ = nullptr;
};

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;  // expected
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectInItsParent) {
  const LayoutCase cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {460, 995, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {305, 1065, 50, 30}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {20, 20}, {670, 910, 20, 20}},
      {"full stretch, inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-10, 10},
       {-40, -60},
       {310, 940, 360, 140}},
      {"horizontal stretch",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0},
       {0, -100},
       {-20, 40},
       {310, 900, 380, 40}},
      {"off-centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 1},
       {0, 0},
       {80, 40},
       {480, 960, 80, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = RectTransform::CreateObject(scene(), c.name, &panel_->transform());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->ScreenRect(), c.screen);
    // The local rect is the same size, relative to the pivot.
    Rect local = rt->rect();
    ExpectVec(local.size(), c.screen.size());
    ExpectVec(local.min(), -c.pivot * c.screen.size());
    // World position is the pivot on screen.
    ExpectVec(Vec2(rt->transform().Position()), c.screen.min() + c.pivot * c.screen.size());
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  auto* rt = RectTransform::CreateObject(scene(), "Inset", &panel_->transform());
  rt->Stretch();
  rt->SetPivot(Vec2(0.3f, 0.8f));
  rt->SetOffsetMin(Vec2(10, 20));
  ExpectRect(rt->ScreenRect(), {310, 920, 390, 180});
  rt->SetOffsetMax(Vec2(-30, -40));
  ExpectRect(rt->ScreenRect(), {310, 920, 360, 140});
  ExpectVec(rt->OffsetMin(), Vec2(10, 20));
  ExpectVec(rt->OffsetMax(), Vec2(-30, -40));
  ExpectVec(rt->SizeDelta(), Vec2(-40, -60));
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAndTheScreen) {
  auto* fill = RectTransform::CreateObject(scene(), "Fill", &panel_->transform());
  fill->Stretch();
  fill->SetOffsetMin(Vec2(10, 10));
  fill->SetOffsetMax(Vec2(-10, -10));
  auto* corner = MakeRect("Corner", fill, Vec2(0.0f), Vec2(10, 10), Vec2(1, 1), Vec2(1, 1));

  panel_->SetSizeDelta(Vec2(600, 400));  // now (200, 800) to (800, 1200)
  ExpectRect(fill->ScreenRect(), {210, 810, 580, 380});
  ExpectRect(corner->ScreenRect(), {780, 1180, 10, 10});
  // Raw transform reads are up to date too, without asking the rect first.
  ExpectVec(Vec2(corner->transform().Position()), Vec2(790, 1190));

  // The canvas fills the new screen at the next frame; the stretched
  // children and a corner-anchored element follow.
  auto* screenFill =
      RectTransform::CreateObject(scene(), "ScreenFill", &canvas_->rectTransform().transform());
  screenFill->Stretch();
  auto* topRight =
      MakeRect("TopRight", nullptr, Vec2(-5, -5), Vec2(10, 10), Vec2(1, 1), Vec2(1, 1));
  engine_.SetScreenSize(600, 800);
  Frames(1);
  ExpectVec(Vec2(topRight->transform().Position()), Vec2(595, 795));
  ExpectRect(screenFill->ScreenRect(), {0, 0, 600, 800});
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  auto* rt = MakeRect("Moved", panel_, Vec2(0.0f), Vec2(20, 20), Vec2(0, 0), Vec2(0.5f));
  rt->transform().SetPosition(Vec3(350, 950, 0));  // 50, 50 from the panel's lower-left
  ExpectVec(rt->AnchoredPosition(), Vec2(50, 50));

  // Re-parenting keeping the world position: the anchored position is redone.
  auto* other =
      MakeRect("Other", nullptr, Vec2(-300, -600), Vec2(100, 100));  // (150, 350)-(250, 450)
  rt->transform().SetParent(&other->transform(), true);
  ExpectVec(rt->ScreenCenter(), Vec2(350, 950));
  ExpectVec(rt->AnchoredPosition(), Vec2(200, 600));

  // Re-parenting keeping the local layout: the same anchored position in the new parent.
  rt->SetAnchoredPosition(Vec2(10, 20));
  rt->transform().SetParent(&panel_->transform(), false);
  ExpectVec(rt->AnchoredPosition(), Vec2(10, 20));
  ExpectVec(rt->ScreenCenter(), Vec2(310, 920));
}

TEST_F(RectTransformTest, ScreenPointsConvertToLocalPointsOfScaledAndTurnedElements) {
  // Canvas units are 2 pixels here; the element is turned a quarter turn.
  auto* scaler = canvas_->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  Frames(1);
  auto* rt = MakeRect("Turned", nullptr, Vec2(50, 100), Vec2(100, 40));  // pivot at (600, 1200)
  rt->transform().SetLocalRotation(Euler(0, 0, 90));
  ExpectVec(Vec2(rt->transform().Position()), Vec2(600, 1200));

  struct PointCase {
    Vec2 screen;
    Vec2 local;
    bool inside;
  };
  const PointCase cases[] = {
      {{600, 1200}, {0, 0}, true},
      {{600, 1300}, {50, 0}, true},  // local +x points up the screen
      {{560, 1200}, {0, 20}, true},  // local +y points left
      {{600, 1301}, {50.5f, 0}, false},
      {{539, 1200}, {0, 30.5f}, false},
      {{700, 1200}, {0, -50}, false},  // within the unturned width, outside the turned one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
    Vec2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPointInRectangle(c.screen, local));
    ExpectVec(local, c.local);
    EXPECT_EQ(rt->RectangleContainsScreenPoint(c.screen), c.inside);
    ExpectVec(rt->LocalPointToScreenPoint(c.local), c.screen);
  }
  // Turned edge-on, no screen point lies on it.
  rt->transform().SetLocalRotation(Euler(90, 0, 0));
  Vec2 local;
  EXPECT_FALSE(rt->ScreenPointToLocalPointInRectangle(Vec2(600, 1200), local));
  EXPECT_FALSE(rt->RectangleContainsScreenPoint(Vec2(600, 1200)));
}

struct ScalerCase {
  const char* name;
  Vec2 screen;
  CanvasScaler::ScaleMode mode;
  CanvasScaler::ScreenMatchMode match;
  float matchWidthOrHeight;
  float scale;
};

TEST_F(RectTransformTest, CanvasScalerSizesTheCanvasToTheReferenceResolution) {
  using Mode = CanvasScaler::ScaleMode;
  using Match = CanvasScaler::ScreenMatchMode;
  const ScalerCase cases[] = {
      {"reference screen",
       {1080, 1920},
       Mode::ScaleWithScreenSize,
       Match::MatchWidthOrHeight,
       0,
       1},
      {"half size", {540, 960}, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 0.5f},
      {"tall, match width",
       {1080, 2400},
       Mode::ScaleWithScreenSize,
       Match::MatchWidthOrHeight,
       0,
       1},
      {"tall, match height",
       {1080, 2400},
       Mode::ScaleWithScreenSize,
       Match::MatchWidthOrHeight,
       1,
       1.25f},
      {"tall, halfway",
       {1080, 2400},
       Mode::ScaleWithScreenSize,
       Match::MatchWidthOrHeight,
       0.5f,
       std::sqrt(1.25f)},
      {"tall, expand", {1080, 2400}, Mode::ScaleWithScreenSize, Match::Expand, 0, 1},
      {"tall, shrink", {1080, 2400}, Mode::ScaleWithScreenSize, Match::Shrink, 0, 1.25f},
      {"constant", {1080, 2400}, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, 1.5f},
  };
  auto* scaler = canvas_->gameObject().AddComponent<CanvasScaler>();
  scaler->referenceResolution = Vec2(1080, 1920);
  scaler->scaleFactor = 1.5f;
  auto* topRight = MakeRect("TopRight", nullptr, Vec2(0.0f), Vec2(10, 10), Vec2(1, 1), Vec2(1, 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    engine_.SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Frames(1);
    EXPECT_NEAR(canvas_->ScaleFactor(), c.scale, 1e-4f);
    ExpectVec(canvas_->rectTransform().rect().size(), c.screen / c.scale, 0.01f);
    // An element pinned to the top-right corner stays there, scaled.
    ExpectRect(topRight->ScreenRect(),
               {c.screen.x - 10 * c.scale, c.screen.y - 10 * c.scale, 10 * c.scale, 10 * c.scale},
               0.01f);
  }
}

}  // namespace
}  // namespace uitest
