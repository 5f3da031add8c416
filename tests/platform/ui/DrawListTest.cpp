// What the renderer is given: quads in drawing order, with canvas-group
// opacity, shapes, outlines, textures and clip rects.
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiFixture.h"

namespace uitest {
namespace {

// Builds small UI scenes through the fixture and compares the list returned by
// ui().BuildDrawList() with expected quads. Tagged() hides an image's number in its colour and
// Order() decodes it, so the ordering test compares plain integers while the other tests inspect
// quad fields directly. A returned list is a snapshot: after changing a component, the tests build
// a new one to see the effect.
class DrawListTest : public UiTest {
 protected:
  // Each image carries its number in its red channel, so the order of a
  // draw list reads back as a list of numbers.
  Image* Tagged(int tag, RectTransform* parent, Vec2 position = Vec2(0.0f),
                Vec2 size = Vec2(100, 100)) {
    Image* image = MakeImage("Image " + std::to_string(tag), parent, position, size);
    image->color = Vec4(tag / 100.0f, 0, 0, 1);
    return image;
  }
  std::vector<int> Order() {
    std::vector<int> tags;
    // Reads one number per quad, not per image, so an image that emits both a fill and an outline
    // would not fit this scheme. Rounding matters because tag / 100.0f times 100 may land just
    // below the whole number.
    for (const auto& q : ui().BuildDrawList().quads)
      tags.push_back(static_cast<int>(std::lround(q.color.r * 100)));
    return tags;
  }
};

TEST_F(DrawListTest, CanvasesDrawByOrderAndElementsByHierarchy) {
  Image* parent = Tagged(1, nullptr);
  Tagged(2, &parent->rectTransform());
  Tagged(3, nullptr);
  Canvas* front = MakeCanvas("Front", 10);
  Tagged(10, &front->rectTransform());
  // Created after the front canvas but with a lower order, so creation order alone could not give
  // the expected result.
  Canvas* back = MakeCanvas("Back", -5);
  Tagged(20, &back->rectTransform());
  EXPECT_EQ(Order(), (std::vector<int>{20, 1, 2, 3, 10}));

  // A nested canvas that overrides the order draws its subtree on its own.
  auto* nestedRect =
      RectTransform::CreateObject(scene(), "Nested", &parent->rectTransform().transform());
  Canvas* nested = nestedRect->gameObject().AddComponent<Canvas>();
  Tagged(30, nestedRect);
  // Without an override the nested canvas keeps its place in the hierarchy: 30 follows its sibling
  // 2 and precedes 3, which comes after the whole subtree of 1.
  EXPECT_EQ(Order(), (std::vector<int>{20, 1, 2, 30, 3, 10}));
  nested->overrideSorting = true;
  nested->sortingOrder = 50;
  // Order 50 exceeds the front canvas's 10, so 30 moves to the very end.
  EXPECT_EQ(Order(), (std::vector<int>{20, 1, 2, 3, 10, 30}));

  // Switched-off canvases and inactive objects draw nothing.
  nested->SetEnabled(false);
  back->gameObject().SetActive(false);
  parent->gameObject().SetActive(false);
  // Each switch removes its own subtree: 30 with the nested canvas, 20 with the back one, and both
  // 1 and 2 with the parent image.
  EXPECT_EQ(Order(), (std::vector<int>{3, 10}));
  // Equal orders keep the order the canvases were switched on in.
  front->sortingOrder = 0;
  EXPECT_EQ(Order(), (std::vector<int>{3, 10}));
}

TEST_F(DrawListTest, CanvasGroupsMultiplyTheirOpacity) {
  RectTransform* outer = MakeRect("Outer", nullptr, Vec2(0.0f), Vec2(500, 500));
  RectTransform* inner = MakeRect("Inner", outer, Vec2(0.0f), Vec2(300, 300));
  Image* image = Tagged(1, inner);
  image->color.a = 0.8f;
  auto* outerGroup = outer->gameObject().AddComponent<CanvasGroup>();
  auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  DrawList list = ui().BuildDrawList();
  ASSERT_EQ(list.quads.size(), 1u);
  // The image's own alpha counts too: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(list.quads[0].color.a, 0.2f, 1e-5f);
  innerGroup->ignoreParentGroups = true;
  // The outer group drops out, leaving 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(ui().BuildDrawList().quads[0].color.a, 0.4f, 1e-5f);
  // Fully transparent: nothing to draw (it still catches the pointer).
  innerGroup->alpha = 0;
  EXPECT_TRUE(ui().BuildDrawList().quads.empty());
  EXPECT_TRUE(events_->IsPointerOverUI(Screen(Vec2(0.0f))));
}

TEST_F(DrawListTest, ImagesDescribeTheirShapeOutlineAndTexture) {
  auto* scaler = canvas_->gameObject().AddComponent<CanvasScaler>();
  scaler->scaleFactor = 2;
  Frames(1);
  Image* panel = Tagged(1, nullptr, Vec2(0.0f), Vec2(100, 50));
  panel->shape = Image::Shape::RoundedRectangle;
  panel->cornerRadius = 10;
  panel->outlineWidth = 3;
  panel->outlineColor = Vec4(0, 1, 0, 1);
  Image* dot = Tagged(2, nullptr, Vec2(200, 0), Vec2(20, 20));
  dot->shape = Image::Shape::Circle;
  dot->fillCenter = false;
  dot->outlineWidth = 2;
  Image* icon = Tagged(3, nullptr, Vec2(-200, 0), Vec2(40, 40));
  icon->sprite = Sprite{"ui/icons", Vec4(0.5f, 0, 1, 0.5f)};
  Tagged(4, nullptr, Vec2(-200, 100), Vec2(40, 40))->sprite =
      Sprite{"ui/icons", Vec4(0, 0, 0.5f, 0.5f)};

  DrawList list = ui().BuildDrawList();
  // The panel gives a fill and an outline, the dot an outline alone, and the two icons one quad
  // each: 2 + 1 + 2 = 5.
  ASSERT_EQ(list.quads.size(), 5u);
  const auto& fill = list.quads[0];
  // Quads are in screen pixels: 100x50 units at scale 2 become 200x100 around the centre (500,
  // 1000), so the corner is (400, 950). Radius and outline widths double as well.
  ExpectRect(fill.rect, {400, 950, 200, 100});
  EXPECT_EQ(fill.shape, DrawList::Shape::RoundedRectangle);
  EXPECT_EQ(fill.cornerRadius, 20);
  EXPECT_EQ(fill.outlineWidth, 0);
  EXPECT_EQ(fill.texture, DrawList::NO_TEXTURE);
  const auto& ring = list.quads[1];
  EXPECT_EQ(ring.color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(ring.outlineWidth, 6);
  // The outline reuses the fill's rect unchanged; its thickness is carried only by outlineWidth.
  EXPECT_EQ(ring.rect, fill.rect);
  const auto& circle = list.quads[2];  // only its outline
  EXPECT_EQ(circle.shape, DrawList::Shape::Circle);
  EXPECT_EQ(circle.outlineWidth, 4);
  // Both sprites share one texture entry.
  EXPECT_EQ(list.textures, (std::vector<std::string>{"ui/icons"}));
  EXPECT_EQ(list.quads[3].texture, 0);
  // The sprite's uv values pass through untouched by the canvas scale.
  EXPECT_EQ(list.quads[3].uv, Vec4(0.5f, 0, 1, 0.5f));
  EXPECT_EQ(list.quads[4].texture, 0);
  EXPECT_EQ(list.screenWidth, kWidth);
  EXPECT_EQ(list.screenHeight, kHeight);
}

TEST_F(DrawListTest, MasksClipEverythingBelowThem) {
  RectTransform* outer =
      MakeRect("Outer", nullptr, Vec2(0.0f), Vec2(200, 200));  // 400..600, 900..1100
  outer->gameObject().AddComponent<RectMask2D>();
  Tagged(1, outer, Vec2(0.0f), Vec2(400, 400));
  RectTransform* inner =
      MakeRect("Inner", outer, Vec2(100, 0), Vec2(200, 100));  // 500..700, 950..1050
  inner->gameObject().AddComponent<RectMask2D>();
  Tagged(2, inner, Vec2(0.0f), Vec2(400, 400));
  // Outside both masks and drawn after them, so it shows that clipping ends with the masked
  // subtree.
  Tagged(3, nullptr);
  DrawList list = ui().BuildDrawList();
  ASSERT_EQ(list.quads.size(), 3u);
  EXPECT_TRUE(list.quads[0].clipped);
  // The clip is the mask's rect, although the image itself spans 300..700 across.
  ExpectRect(list.quads[0].clip, {400, 900, 200, 200});
  EXPECT_TRUE(list.quads[1].clipped);
  // The overlap of 400..600 with 500..700 is 500..600 across; vertically the inner 950..1050 lies
  // wholly within the outer mask.
  ExpectRect(list.quads[1].clip, {500, 950, 100, 100});  // both masks at once
  EXPECT_FALSE(list.quads[2].clipped);
}

}  // namespace
}  // namespace uitest
