// Flying collectibles: bursts scattered around their start, series leaving
// one after another, every item ending 50 x 50 at its target, and one call
// back when the last item in flight arrives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/KIV_GUICollection.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

constexpr const char* kStar = "TestStar";

// A 540 x 960 screen, a camera, a canvas whose holder panel fills it, and a
// star template of 80 x 80.
class Collectibles : public ::testing::Test {
 protected:
  // Everything below is made after the scene is loaded, since objects belong to the active scene.
  // The scene's own builder is empty.
  void SetUp() override {
    // A fixed seed makes the scatter of a burst the same on each run.
    engine::Random::InitState(5);
    engine.Templates().Register(kStar, [](engine::GameObject& root) {
      // The 80 x 80 start size differs from the 50 x 50 end size, so a test can see the shrink.
      root.AddComponent<RectTransform>()->SetSizeDelta(Vec2(80, 80));
      root.AddComponent<engine::ui::Image>();
    });
    engine.Scenes().Register("Stars", [](engine::Scene&) {});
    engine.Scenes().LoadSceneNow("Stars");
    engine::GameObject* cam = scene().CreateObject("Camera");
    // The tag is what lets Camera::Main() find this camera, which the series test needs to work
    // out the expected start point.
    cam->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    cam->transform().SetPosition(Vec3(0, 0, -10));
    auto* canvas = RectTransform::CreateObject(scene(), "Canvas");
    canvas->gameObject().AddComponent<engine::ui::Canvas>();
    holder = RectTransform::CreateObject(scene(), "Holder", &canvas->transform());
    // With the holder filling the screen, anchored positions count from its centre, so a screen
    // point (x, y) becomes (x - 270, y - 480).
    holder->Stretch();
    collection = scene().CreateObject("Collection")->AddComponent<KIV_GUICollection>();
    collection->HolderPanel = holder;
  }
  engine::Scene& scene() { return *engine.Scenes().ActiveScene(); }
  // Returns the holder's living children in child order. Anything made by Target() is in the list
  // too, so tests that use a target must allow for it in counts and indexes.
  std::vector<RectTransform*> Items() {
    std::vector<RectTransform*> items;
    for (auto& child : holder->gameObject().Children())
      if (child->IsAlive()) items.push_back(child->GetComponent<RectTransform>());
    return items;
  }
  // A UI element at a screen point.
  RectTransform* Target(Vec2 screen) {
    auto* rt = RectTransform::CreateObject(scene(), "Target", &holder->transform());
    rt->SetSizeDelta(Vec2(60, 40));
    // Takes off half the 540 x 960 screen: the point (400, 800) becomes (130, 320).
    rt->SetAnchoredPosition(screen - Vec2(270, 480));
    return rt;
  }
  void Frames(int n) { runner.RunFrames(n); }

  engine::Engine engine;
  // Declared after the engine because members are built in order and the runner is given a
  // reference to it.
  engine::HeadlessRunner runner{engine};
  RectTransform* holder = nullptr;
  KIV_GUICollection* collection = nullptr;
};

TEST_F(Collectibles, ABurstScattersAroundItsStartAndTheFirstItemStartsOnIt) {
  struct Case {
    int count;
    float radius;
  };
  // The allowed distance differs between the two counts: 10 items must stay within 100 units of
  // the start, 11 within 150. Both cases share one collection, so the first must leave the holder
  // empty for the second to pass its opening checks.
  for (Case c : {Case{10, 100.0f}, Case{11, 150.0f}}) {
    SCOPED_TRACE(c.count);
    const Vec2 from(-50, 120), to(200, 400);
    int calls = 0, value = 0;
    collection->AddPrefabOnScreenPositionWithDelay(
        kStar, [&](int n) { ++calls, value = n; }, from, to, 0.2f, c.count);
    EXPECT_EQ(collection->AnimsInProgress(), c.count) << "counted before any item exists";
    // The second case expects 11 here, not 21: the count is that of the latest batch, not a
    // running total.
    EXPECT_EQ(collection->PrefabCount(), c.count);
    EXPECT_TRUE(Items().empty());
    // Stops at the first frame that has items, so their scattered places are read as the burst
    // appears.
    ASSERT_TRUE(runner.RunUntil([&] { return !Items().empty(); }, 30));
    std::vector<RectTransform*> items = Items();
    ASSERT_EQ(items.size(), static_cast<size_t>(c.count)) << "all start together";
    EXPECT_EQ(items[0]->AnchoredPosition(), from);
    for (RectTransform* item : items)
      EXPECT_LE(glm::length(item->AnchoredPosition() - from), c.radius + 1e-3f);

    runner.RunSeconds(1.1);
    // One call for the whole batch, carrying its size, rather than one call per item.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value, c.count);
    EXPECT_EQ(collection->AnimsInProgress(), 0);
    Frames(2);
    EXPECT_TRUE(Items().empty()) << "destroyed on arrival";
  }
}

TEST_F(Collectibles, AnEmptyBurstMakesNothingAndNeverCallsBack) {
  int calls = 0;
  collection->AddPrefabOnScreenPositionWithDelay(
      kStar, [&](int) { ++calls; }, Vec2(0), Vec2(100), 0, 0);
  EXPECT_EQ(collection->PrefabCount(), 0);
  // Waits longer than a flight takes, so a late callback would be caught as well.
  runner.RunSeconds(1.2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Items().empty());
}

TEST_F(Collectibles, ASeriesLeavesOneByOneAndCallsBackOnceWhenTheLastArrives) {
  const Vec3 world(1.0f, 2.0f, 0.0f);
  const Vec3 seen = engine::Camera::Main()->WorldToScreenPoint(world);
  // The world point goes through the camera to the screen and then to the holder's centre-based
  // units, giving the place where each item should appear.
  const Vec2 from(seen.x - 270, seen.y - 480);
  RectTransform* target = Target(Vec2(400, 800));
  std::vector<double> made;
  double calledAt = -1;
  int value = 0;
  collection->AddPrefabInSeriesOnWorldPositionWithDelay(
      kStar,
      [&](int n) {
        calledAt = engine::Time::RealNow();
        value = n;
      },
      world, target, 0.1f, 5);
  const double start = engine::Time::RealNow();
  size_t seenItems = 0;
  // Runs until the callback sets calledAt, or 90 frames at most. A new item is noticed only when
  // the live count passes its highest so far, so five recorded times need all five items listed at
  // once.
  for (int frame = 0; frame < 90 && calledAt < 0; ++frame) {
    const std::vector<RectTransform*> items = Items();
    if (items.size() > seenItems + 1) {
      made.push_back(engine::Time::RealNow() - start);  // the target is a child too
      EXPECT_EQ(items.back()->AnchoredPosition(), from) << "every item from the same point";
    }
    // The target is in the list throughout, so the subtraction cannot wrap below zero.
    seenItems = std::max(seenItems, items.size() - 1);
    Frames(1);
  }
  ASSERT_EQ(made.size(), 5u);
  // Item i is due i tenths of a second after the request, item 3 at 0.3 s, with a little over two
  // frames of 1/60 s as slack.
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_NEAR(made[i], 0.1 * static_cast<double>(i), 0.035);
  EXPECT_EQ(value, 5);
  EXPECT_NEAR(calledAt - start, 0.8, 0.05) << "the last leaves at 0.4 s and flies 0.4 s";
}

TEST_F(Collectibles, ItemsEndSmallOnTheCentreOfTheirTarget) {
  RectTransform* target = Target(Vec2(100, 700));
  EXPECT_EQ(collection->GetRectTransformPositionOnHolderPanel(target), Vec2(100 - 270, 700 - 480));
  RectTransform* off = RectTransform::CreateObject(scene(), "Off", &holder->transform());
  // With the pivot in the lower left corner at (10, 10) and a size of 40 x 20, the centre lies at
  // (10 + 20, 10 + 10) = (30, 20).
  off->SetPivot(Vec2(0, 0));
  off->SetSizeDelta(Vec2(40, 20));
  off->SetAnchoredPosition(Vec2(10, 10));
  EXPECT_EQ(KIV_GUICollection::SwitchToRectTransform(*off, *holder), Vec2(30, 20))
      << "the centre, not the pivot";

  std::vector<Vec2> sizes, positions;
  // A null callback is allowed: the items fly and are counted down all the same.
  collection->AddPrefabOnRectTransformPositionWithDelay(kStar, nullptr, off, target, 0, 2);
  // Four children are the target, the off-centre start and the two items, so index 2 is the first
  // item.
  ASSERT_TRUE(runner.RunUntil([&] { return Items().size() == 4; }, 10));
  // The weak handle reads as null once the item is destroyed, which ends the loop before a dead
  // object is touched. The last sample is therefore the item's final state.
  engine::Weak<RectTransform> item(Items()[2]);
  // Sampled every frame until it is destroyed, just after it arrived.
  for (int frame = 0; frame < 120 && item; ++frame) {
    sizes.push_back(item->SizeDelta());
    positions.push_back(item->AnchoredPosition());
    Frames(1);
  }
  EXPECT_FALSE(item);
  // Also guards the index 3 and the back() reads below.
  ASSERT_GT(sizes.size(), 10u);
  EXPECT_GT(positions[3].y, positions[0].y) << "it hops up first";
  EXPECT_NEAR(sizes.back().x, 50.0f, 1e-3f);
  EXPECT_NEAR(sizes.back().y, 50.0f, 1e-3f);
  EXPECT_LT(glm::length(positions.back() - Vec2(-170, 220)), 1e-3f);
  EXPECT_EQ(collection->AnimsInProgress(), 0);
}

TEST_F(Collectibles, OverlappingBatchesCallBackOnceWithTheLastItemsCallback) {
  int seriesCalls = 0, burstCalls = 0, value = 0;
  RectTransform* target = Target(Vec2(270, 900));
  // The series' last item leaves at 0.8 s and lands at 1.2 s; the burst lands at 1.0 s.
  collection->AddPrefabInSeriesOnWorldPositionWithDelay(
      kStar, [&](int n) { ++seriesCalls, value = n; }, Vec3(0), target, 0.4f, 3);
  collection->AddPrefabOnScreenPositionWithDelay(
      kStar, [&](int) { ++burstCalls; }, Vec2(0), Vec2(0, 400), 0, 2);
  // Items in flight add up over the batches, 3 + 2, unlike the batch count.
  EXPECT_EQ(collection->AnimsInProgress(), 5);
  runner.RunSeconds(1.6);
  // When the burst lands, a series item is still to arrive, so the number in flight is not zero
  // and the burst's callback is passed over.
  EXPECT_EQ(burstCalls, 0);
  EXPECT_EQ(seriesCalls, 1);
  EXPECT_EQ(value, 2) << "the count of the batch asked for last";
}

}  // namespace
