// Float tolerance, vector rounding, angles and nearest-object search.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "util/MathHelper.h"
#include "util/Vector3Extensions.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec3Int;

namespace {

// Pins down the numeric rules of the float, angle, circle and rounding helpers, mostly through
// tables of inputs and expected results. Most of the helpers depend on nothing but their
// arguments, so those tests need no setup. Two tests build an engine: circular motion reads the
// frame time, which a tick must set first, and the nearest-object search needs transforms living
// in a scene. Units differ between helpers, degrees in some and radians in others, so check the
// expected values before reusing a call.
constexpr float kDenormMin = std::numeric_limits<float>::denorm_min();

TEST(MathHelperTest, ApproximateComparisonsUseOnePartInAMillionWithADenormalFloor) {
  struct Case {
    float a, b;
    bool approx, lessOrApprox, moreOrApprox;
  };
  // The last two columns follow from the first: 1 against 1.000002 differs by about twice the
  // tolerance, so it is not approximate, yet it is still less. The order of a and b must not
  // change the approximate result.
  const Case cases[] = {
      {1.0f, 1.0000005f, true, true, true},
      {1.0000005f, 1.0f, true, true, true},
      {1.0f, 1.000002f, false, true, false},
      {1.000002f, 1.0f, false, false, true},
      {1e6f, 1e6f + 0.5f, true, true, true},  // relative: half a unit at a million is nothing
      {1e-3f, 1.1e-3f, false, true, false},
      {-2.0f, -2.0000015f, true, true, true},
      {0.0f, 0.0f, true, true, true},
      {0.0f, 7 * kDenormMin, true, true, true},  // below the 8·ε floor
      {0.0f, 8 * kDenormMin, false, true, false},
  };
  // The last two rows count in units of the smallest denormal, so they mean nothing unless the
  // floor is exactly 8 of them. The assertion stops the test before the table in that case.
  ASSERT_EQ(MathHelper::Tolerance(), 8 * kDenormMin) << "this machine keeps denormals";
  for (const Case& c : cases) {
    EXPECT_EQ(MathHelper::Approximately(c.a, c.b), c.approx) << c.a << " ~ " << c.b;
    EXPECT_EQ(MathHelper::LessOrApproximately(c.a, c.b), c.lessOrApprox) << c.a << " <~ " << c.b;
    EXPECT_EQ(MathHelper::MoreOrApproximately(c.a, c.b), c.moreOrApprox) << c.a << " >~ " << c.b;
  }
  // The tolerance scales per component: z may differ by about 3e-6 here. One component out of
  // range, y or z below, is enough to fail the whole vector.
  EXPECT_TRUE(Vector3Extensions::Approximately(Vec3(1, 2, 3), Vec3(1.0000005f, 2, 3.000001f)));
  EXPECT_FALSE(Vector3Extensions::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
  EXPECT_FALSE(Vector3Extensions::Approximately(Vec3(1, 2, 3), Vec3(1, 2.0001f, 3)));
}

TEST(Vector3ExtensionsTest, RoundsHalvesToTheEvenNeighbour) {
  // Ties go to the even side, so 2.5 gives 2 but 3.5 gives 4. Rounding halves away from zero would
  // give 3 and -3 for the first two.
  EXPECT_EQ(Vector3Extensions::RoundVector3ToInt(Vec3(2.5f, -2.5f, 3.5f)), Vec3Int(2, -2, 4));
  EXPECT_EQ(Vector3Extensions::RoundVector3ToInt(Vec3(0.5f, 1.5f, -1.5f)), Vec3Int(0, 2, -2));
  EXPECT_EQ(Vector3Extensions::RoundVector3ToInt(Vec3(2.4999f, -0.51f, 7.0f)), Vec3Int(2, -1, 7));

  // 3e9 lies beyond the 32-bit integer range of about ±2.147e9, and NaN has no integer value. The
  // error must name the failing axis, here z.
  for (float bad : {3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN()}) {
    try {
      Vector3Extensions::RoundVector3ToInt(Vec3(0, 0, bad));
      ADD_FAILURE() << bad << " must not convert";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("z = "), std::string::npos) << e.what();
    }
  }
}

TEST(Vector3ExtensionsTest, MinOffsetHoldsTheCellUntilThePositionIsClearlyPast) {
  struct Case {
    Vec3 v;
    Vec3Int prev;
    float minOffset;
    Vec3Int expected;
  };
  // The offset pulls x and z back towards the previous cell when they are more than half a cell
  // away. From cell 1, 1.6 becomes 1.4 and stays, while 1.8 becomes 1.6 and moves to 2. At exactly
  // 1.5 no offset applies and the tie goes to 2, so the result is not monotonic: 1.5 leaves the
  // cell and 1.6 does not.
  const Case cases[] = {
      {{1.6f, 0, 0}, {1, 0, 0}, 0.2f, {1, 0, 0}},  // 1.6 − 0.2 still rounds to 1
      {{1.8f, 0, 0}, {1, 0, 0}, 0.2f, {2, 0, 0}},  // clearly past
      {{0.4f, 0, 0}, {1, 0, 0}, 0.2f, {1, 0, 0}},  // moving down: 0.4 + 0.2
      {{0.2f, 0, 0}, {1, 0, 0}, 0.2f, {0, 0, 0}},
      {{1.5f, 0, 0}, {1, 0, 0}, 0.2f, {2, 0, 0}},  // within half a cell: no offset, 1.5 → 2
      {{0, 0, 3.6f}, {0, 0, 3}, 0.2f, {0, 0, 3}},  // z behaves as x
      {{0, 0, 3.8f}, {0, 0, 3}, 0.2f, {0, 0, 4}},
      {{0, 2.5f, 0}, {0, 9, 0}, 0.2f, {0, 2, 0}},  // y ignores prevTilePos
  };
  for (const Case& c : cases)
    EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset(c.v, c.prev, c.minOffset),
              c.expected)
        << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(MathHelperTest, AngleBetweenIsSignedByTheSecondPointsSide) {
  EXPECT_FLOAT_EQ(MathHelper::AngleBetween(Vec2(0, 0), Vec2(0, -1)), -90.0f);
  EXPECT_FLOAT_EQ(MathHelper::AngleBetween(Vec2(0, 0), Vec2(-1, 0)), 180.0f);
  EXPECT_FLOAT_EQ(MathHelper::AngleBetween(Vec2(3, 4), Vec2(3, 4)), 0.0f);
  // The angle is that of the step from the first point to the second: (2,0) - (1,1) = (1,-1),
  // which points 45 degrees below +x. Coincident points, as in the case above, give 0.
  EXPECT_NEAR(MathHelper::AngleBetween(Vec2(1, 1), Vec2(2, 0)), -45.0f, 1e-4f);
  EXPECT_NEAR(MathHelper::AngleBetween(Vec2(0, 0), Vec2(-1, 1)), 135.0f, 1e-4f);
  // The 3D form measures x and y but takes its sign from z.
  EXPECT_NEAR(MathHelper::AngleBetween3D(Vec3(0, 0, 0), Vec3(0, 1, -1)), -90.0f, 1e-4f);
  // The step goes down in y, yet the result is +90 because z is positive.
  EXPECT_NEAR(MathHelper::AngleBetween3D(Vec3(0, 0, 0), Vec3(0, -1, 1)), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(MathHelper::AngleBetween3D(Vec3(1, 1, 0), Vec3(1, 1, 5)), 0.0f);
}

TEST(MathHelperTest, AngleNormalisingAndClamping) {
  // The last entry guards the upper end: -1e-6 + 360 rounds to exactly 360 in float, which must
  // come out as 0 to keep the result below 360.
  const std::pair<float, float> normalised[] = {{-30, 330}, {720, 0}, {359.5f, 359.5f},
                                                {-720, 0},  {45, 45}, {-1e-6f, 0}};
  for (auto [in, out] : normalised) {
    float r = MathHelper::NormalizeAngle(in);
    EXPECT_FLOAT_EQ(r, out) << in;
    EXPECT_LT(r, 360.0f) << in;
  }
  // Angles are compared by their signed equivalent but returned in the style of the input. 350
  // means -10, is in range and stays 350; 300 means -60, is clamped to -30 and comes back as 330;
  // -100 comes back as -30.
  const std::pair<float, float> clamped[] = {{350, 350}, {300, 330},  {200, 330},
                                             {100, 30},  {-100, -30}, {10, 10}};
  for (auto [in, out] : clamped) EXPECT_FLOAT_EQ(MathHelper::ClampAngle(in, -30, 30), out) << in;
  EXPECT_THROW(MathHelper::ClampAngle(std::numeric_limits<float>::infinity(), -30, 30),
               std::out_of_range);
}

TEST(MathHelperTest, RoundRotation2DSnapsAboutZAndDropsTheRest) {
  auto zOf = [](engine::Quat q) { return engine::EulerAngles(q).z; };
  // The sign of a quaternion does not change its rotation, so the dot product is compared by
  // magnitude.
  auto same = [](engine::Quat a, engine::Quat b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-6f; };
  EXPECT_TRUE(
      same(MathHelper::RoundRotation2D(engine::Euler(0, 0, 44), 90), engine::Euler(0, 0, 0)));
  EXPECT_TRUE(
      same(MathHelper::RoundRotation2D(engine::Euler(0, 0, 46), 90), engine::Euler(0, 0, 90)));
  EXPECT_NEAR(zOf(MathHelper::RoundRotation2D(engine::Euler(0, 0, 45), 90)), 90, 1e-3f)
      << "a tie goes up";
  // 310 / 90 is about 3.44, which rounds to 3 steps, or 270.
  EXPECT_NEAR(zOf(MathHelper::RoundRotation2D(engine::Euler(0, 0, -50), 90)), 270, 1e-3f)
      << "-50 is 310";
  EXPECT_TRUE(
      same(MathHelper::RoundRotation2D(engine::Euler(30, 20, 46), 90), engine::Euler(0, 0, 90)));
  // A step of 0 leaves no multiples to snap to, so it is refused.
  EXPECT_THROW(MathHelper::RoundRotation2D(engine::Euler(0, 0, 10), 0), std::invalid_argument);
}

TEST(MathHelperTest, CircleAndDirectionOperations) {
  // The sine and cosine of a float quarter turn are not exactly 0 and 1, so points are compared
  // within 1e-5.
  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; };
  const float halfPi = 1.5707964f;
  // Unit radius; the 3D forms put y at 0 whatever the centre's y.
  EXPECT_TRUE(near(MathHelper::PointOnCircle(Vec3(1, 2, 9), halfPi), Vec3(1, 3, 0)));
  EXPECT_TRUE(near(MathHelper::PointOnCircle3D(Vec3(1, 2, 3), 0), Vec3(2, 0, 3)));
  EXPECT_TRUE(
      near(MathHelper::MoveInCircleByAngle3D(Vec3(1, 7, 3), halfPi, halfPi), Vec3(0, 0, 3)));
  // Heading in the x–z plane, length and y dropped.
  EXPECT_TRUE(near(MathHelper::RotateByAngle(Vec3(5, 3, 0), halfPi), Vec3(0, 0, 1)));
  // The offset from the centre is (0, 2) in x and z, a quarter turn in radians; the height of 5
  // plays no part.
  EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle3D(Vec3(1, 0, 1), Vec3(1, 5, 3)), halfPi);
  EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle(Vec2(1, 1), Vec2(0, 1)), 3.14159274f);
  // This angle is in degrees, unlike the radians of the circle calls above.
  EXPECT_TRUE(near(MathHelper::RotateDirectionByAngle(Vec3(1, 0, 0), 90), Vec3(0, 1, 0)));
  // True turns (x, y) clockwise to (y, -x), false the other way; z is dropped.
  EXPECT_TRUE(near(MathHelper::PerpendicularVector2D(Vec3(1, 2, 3), true), Vec3(2, -1, 0)));
  EXPECT_TRUE(near(MathHelper::PerpendicularVector2D(Vec3(1, 2, 3), false), Vec3(-2, 1, 0)));
  // The offset (0, 3, 4) has length 5 and is scaled to unit length.
  EXPECT_TRUE(near(MathHelper::DirectionTo(Vec3(1, 1, 1), Vec3(1, 4, 5)), Vec3(0, 0.6f, 0.8f)));
  EXPECT_FLOAT_EQ(MathHelper::Remap(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(MathHelper::Remap(20, 0, 10, 100, 200), 300) << "not clamped";
  // LookAt2D turns up (+y) to point from the target towards `from`, less a quarter turn.
  EXPECT_TRUE(
      near(MathHelper::LookAt2D(Vec3(0, 0, 0), Vec3(1, 0, 0)) * Vec3(0, 1, 0), Vec3(-1, 0, 0)));
}

TEST(MathHelperTest, MoveInCircleStepsByTheFrameTime) {
  engine::Engine engine;
  // One tick of half a second sets the delta time that MoveInCircle reads.
  engine.Tick(0.5);
  ASSERT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f);
  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; };
  // θ = 0 + 2 rad/s · 0.5 s = 1 rad; clockwise runs the other way.
  EXPECT_TRUE(near(MathHelper::MoveInCircle(Vec3(1, 1, 5), 2, 0, 2, false),
                   Vec3(1 + 2 * std::cos(1.0f), 1 + 2 * std::sin(1.0f), 0)));
  EXPECT_TRUE(near(MathHelper::MoveInCircle(Vec3(1, 1, 5), 2, 0, 2, true),
                   Vec3(1 + 2 * std::cos(1.0f), 1 - 2 * std::sin(1.0f), 0)));
}

TEST(MathHelperTest, GetClosestPicksTheFirstNearestWithinReach) {
  engine::Log::SetMirrorToStderr(false);
  engine::Engine engine;
  engine.Scenes().Register("Test", [](engine::Scene&) {});
  engine.Scenes().LoadSceneNow("Test");
  engine::Scene& scene = *engine.Scenes().ActiveScene();
  auto at = [&](const char* name, Vec3 p) {
    engine::GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(p);
    return &o->transform();
  };
  engine::Transform* far = at("far", Vec3(5, 0, 0));
  engine::Transform* first = at("first", Vec3(0, 2, 0));
  engine::Transform* tie = at("tie", Vec3(0, -2, 0));
  // The null entry must be skipped. `first` and `tie` are both 2 away, so the earlier one wins,
  // and `far` comes before them to show that a nearer object replaces it.
  std::vector<engine::Transform*> all{far, nullptr, first, tie};

  EXPECT_EQ(MathHelper::GetClosest(Vec3(0), all, 10), first);
  EXPECT_EQ(MathHelper::GetClosest(Vec3(0), all, 2.0f), nullptr)
      << "exactly at maxDistance is out of reach";
  EXPECT_EQ(MathHelper::GetClosest(Vec3(0), std::vector<engine::Transform*>{}, 10), nullptr);

  std::vector<Vec3> points{{5, 0, 0}, {0, 2, 0}, {0, -2, 0}};
  EXPECT_EQ(MathHelper::GetClosest(Vec3(0), points), Vec3(0, 2, 0));
  // A position has no null, so an empty list yields negative infinity in x, y and z; callers have
  // to test for that before using the result.
  Vec3 none = MathHelper::GetClosest(Vec3(0), std::vector<Vec3>{});
  EXPECT_TRUE(std::isinf(none.x) && none.x < 0 && none.y == none.x && none.z == none.x);
  engine::Log::SetMirrorToStderr(true);
}

}  // namespace
