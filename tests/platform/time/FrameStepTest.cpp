// The real time a frame advances: the time between frames, at most 0.1 s, never
// negative; the first frame (and the first after a pause) counts 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/FrameStep.h"

using engine::FrameStep;

namespace {

TEST(FrameStepTest, StepsFollowTheTimestampsWithinTheClamp) {
  struct Case {
    const char* what;
    double now;
    double step;
  };
  const Case cases[] = {
      {"the first frame", 100.0, 1.0 / 60.0},
      {"a 120 Hz frame", 100.0 + 1.0 / 120.0, 1.0 / 120.0},
      {"a 60 Hz frame", 100.0 + 1.0 / 120.0 + 1.0 / 60.0, 1.0 / 60.0},
      {"back from the background", 160.0, FrameStep::MAX_SECONDS},
      {"a clock that went back", 159.0, 0.0},
      {"the frame after it", 159.05, 0.05},
  };
  FrameStep step;
  for (const Case& c : cases) EXPECT_NEAR(step.Next(c.now), c.step, 1e-9) << c.what;
  step.Restart();
  EXPECT_NEAR(step.Next(500.0), 1.0 / 60.0, 1e-12) << "the time away does not count";
  EXPECT_EQ(FrameStep::Clamp(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(FrameStep::Clamp(std::numeric_limits<double>::infinity()), 0.0);
}

}  // namespace
