// Easing curves against published values of the common set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

// Samples EaseValue at listed points and then sweeps the whole enum. A row holds a curve, a time
// and the value wanted there, and the table loop prints the curve's name and time when a row
// fails. The sweep checks what the curves have in common: their ends, their clamping, their
// behaviour close to the ends and a distinct name for each.
struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, CurvesMatchKnownValues) {
  // InOutQuad shows the symmetry of the in-out forms: at 0.25 it is 2 * 0.25 * 0.25 = 0.125, and
  // at 0.75 it is 1 - 0.125 = 0.875.
  const Point points[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuart, 0.8f, 0.4096f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.25f, 0.47265625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Point& p : points)
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 2e-6f) << EaseName(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  std::set<std::string> names;
  // Walks the enum by number, so it covers the curves only while Linear stays first, InOutBounce
  // last and the values between them have no gaps.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    names.insert(EaseName(e));
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, 2), 1.0f);
    // Close to the ends the curves are close to their end values (no jumps;
    // the circular ones are steepest there, the exponential ones start at 2^-10).
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 2e-3f);
    // InCirc is about 1 - sqrt(2e-6) = 0.9986 here, hence a tolerance as wide as 0.002.
    EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 2e-3f);
  }
  // A repeated name would shrink the set: Linear plus ten families in three forms make 31.
  EXPECT_EQ(names.size(), 31u);
  EXPECT_EQ(names.count("Unknown"), 0u);
}

}  // namespace
