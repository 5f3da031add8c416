// The delayed call on scaled time, and the rotation pin.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "platform/time/Time.h"
#include "util/ComponentExtensions.h"
#include "util/FreeRotateHandle.h"

namespace {

// Exercises a callback scheduled on a component and a handle that pins its object's world
// rotation. Both depend on frames passing, so each test builds objects through the fixture, then
// steps the engine and looks at the result.
class Host : public engine::Component {};

class ComponentExtensionsTest : public SceneFixture {};

TEST_F(ComponentExtensionsTest, InvokeCallsOnceAfterTheDelayInScaledTime) {
  Host* host = Make("host")->AddComponent<Host>();
  int calls = 0;
  engine::Time::SetTimeScale(0.5f);
  ComponentExtensions::Invoke(
      *host, [&calls] { ++calls; }, 0.5f);  // one real second at half speed
  // 59 frames at half speed are 59/120, about 0.49 scaled seconds, just short of 0.5. Two more
  // give 61/120, so rounding at frame 60 cannot matter.
  Frames(59);
  EXPECT_EQ(calls, 0);
  Frames(2);
  EXPECT_EQ(calls, 1);
  Frames(120);
  EXPECT_EQ(calls, 1);
  // The scale is set through a static call, so it is put back for later tests.
  engine::Time::SetTimeScale(1);
}

TEST_F(ComponentExtensionsTest, InvokeDiesWithItsComponent) {
  engine::GameObject* object = Make("host");
  Host* host = object->AddComponent<Host>();
  int calls = 0;
  ComponentExtensions::Invoke(
      *host, [&calls] { ++calls; }, 0.2f);
  // 30 frames last 0.5 s, well past the 0.2 s delay.
  scene().Destroy(object);
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(ComponentExtensions::Invoke(*Make("other")->AddComponent<Host>(), nullptr, 1),
               std::invalid_argument);
}

TEST_F(ComponentExtensionsTest, FreeRotateHandleKeepsItsWorldRotationWhateverTheParentDoes) {
  engine::GameObject* parent = Make("castle");
  engine::GameObject* bar = Make("bar", {}, parent);
  bar->transform().SetRotation(engine::Euler(0, 0, 30));
  auto* handle = bar->AddComponent<FreeRotateHandle>();
  EXPECT_FLOAT_EQ(handle->size, 2);
  Frames(1);
  parent->transform().SetRotation(engine::Euler(0, 70, 15));
  Frames(1);
  // q and -q are the same rotation, hence the absolute dot product.
  EXPECT_GT(std::fabs(glm::dot(bar->transform().Rotation(), engine::Euler(0, 0, 30))), 1 - 1e-6f);
}

}  // namespace
