// Arrow volleys: which turret shoots, how long an arrow flies, where it
// points, and when the volley counts as landed.
#include "grid/ArrowsManager.h"
#include "grid/GridFixture.h"
#include "platform/scene/GameObject.h"

namespace {

using engine::Vec3;
using gridtest::GridFixture;

class ArrowVolleyTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    engine::GameObject* castle = scene().CreateObject("Castle");
    for (Vec3 at : {Vec3(-3, 4, 5), Vec3(3, 4, 5)}) {
      engine::GameObject* turret = scene().CreateObject("Turret", &castle->transform());
      turret->transform().SetPosition(at);
      turrets.push_back(&turret->transform());
    }
    arrows = scene().CreateObject("Arrows")->AddComponent<ArrowsManager>();
    arrows->DependencyInjection(&assets, &gameplay);
    arrows->turrets = turrets;
    Frames(1);  // volleys start inside a frame, as a tap does
  }
  std::vector<engine::Transform*> turrets;
  ArrowsManager* arrows = nullptr;
};

TEST_F(ArrowVolleyTest, EachArrowLeavesFromTheNearestTurretTheFirstListedOnATie) {
  struct Case {
    const char* what;
    Vec3 target;
    Vec3 from;
  };
  const Case cases[] = {
      {"nearer the left", {-1, 0, 0}, {-3, 4, 5}},
      {"nearer the right", {0.5f, 0, 2}, {3, 4, 5}},
      {"exactly half-way", {0, 0, -3}, {-3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrows->PrepareArrows({c.target});
    ASSERT_EQ(arrows->Arrows().size(), 1u);
    engine::GameObject* arrow = arrows->Arrows()[0];
    EXPECT_EQ(arrow->Name(), TemplateNames::ARROW);
    EXPECT_EQ(arrow->transform().Position(), c.from);
    EXPECT_EQ(arrow->transform().Parent(), nullptr);
    Seconds(1);
    ASSERT_TRUE(arrows->ShootingComplete());
  }
}

TEST_F(ArrowVolleyTest, AVolleyLandsWhenItsLastArrowHasFlownItsTime) {
  gameplay.FlyightDuration = 0.5f;
  const std::vector<Vec3> cells = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}};
  arrows->PrepareArrows(cells);
  EXPECT_EQ(arrows->Arrows().size(), 5u) << "all in the tap's frame";
  std::vector<engine::Weak<engine::GameObject>> flying(arrows->Arrows().begin(),
                                                       arrows->Arrows().end());
  int frames = 0;
  while (!arrows->ShootingComplete() && frames < 100) {
    for (auto& a : flying) EXPECT_TRUE(a);
    Frames(1);
    ++frames;
  }
  // The arrow's time grows by 1/30 a frame from 0 and it goes in the first
  // frame past 1: 30 frames of flight after the launch frame.
  EXPECT_NEAR(frames, 30, 1);
  Frames(1);
  for (auto& a : flying) EXPECT_FALSE(a);
}

TEST_F(ArrowVolleyTest, ArrowsFlyAnArcAndFaceTheirWay) {
  gameplay.FlyightDuration = 0.5f;
  const Vec3 cell(3, 0, 1);
  arrows->PrepareArrows({cell});
  engine::GameObject* arrow = arrows->Arrows()[0];
  engine::Weak<engine::GameObject> alive(arrow);
  // The launch frame keeps the template's orientation at the turret.
  EXPECT_EQ(arrow->transform().Rotation(), engine::Quat(1, 0, 0, 0));
  const Vec3 start(3, 4, 5), peak = (start + cell) * 0.5f + Vec3(0, 5, 0),
                             end = cell + Vec3(0, 2, 0);
  Vec3 last = arrow->transform().Position();
  float highest = last.y;
  while (alive) {
    Frames(1);
    if (!alive || arrows->ShootingComplete()) break;
    const Vec3 now = arrow->transform().Position();
    EXPECT_GT(glm::dot(arrow->transform().Forward(), glm::normalize(now - last)), 0.9999f);
    highest = std::max(highest, now.y);
    last = now;
  }
  // The top of the quadratic curve through the three points.
  float top = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float c = static_cast<float>(i) / 1000;
    top = std::max(top, (1 - c) * (1 - c) * start.y + 2 * c * (1 - c) * peak.y + c * c * end.y);
  }
  EXPECT_NEAR(highest, top, 0.02f);
  // It does not snap to the end: the last point drawn is the curve's at the
  // last time not past 1, which the summed frame steps may leave a step short.
  auto curve = [&](float c) {
    return (1 - c) * (1 - c) * start + 2 * c * (1 - c) * peak + c * c * end;
  };
  EXPECT_LT(std::min(glm::distance(last, curve(1)), glm::distance(last, curve(29.0f / 30))), 1e-3f);
}

TEST_F(ArrowVolleyTest, ArrowsStandStillWhileTheGameIsPaused) {
  arrows->PrepareArrows({Vec3(0, 0, 0)});
  Frames(3);
  engine::Time::SetTimeScale(0);
  Frames(1);  // draws the point it had already reached
  const Vec3 at = arrows->Arrows()[0]->transform().Position();
  Frames(60);
  EXPECT_EQ(arrows->Arrows()[0]->transform().Position(), at);
  EXPECT_FALSE(arrows->ShootingComplete());
  engine::Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_TRUE(arrows->ShootingComplete());
}

TEST_F(ArrowVolleyTest, AVolleyWithoutTurretsOrFlightTimeShootsNothing) {
  arrows->turrets.clear();
  EXPECT_THROW(arrows->PrepareArrows({Vec3(0.0f)}), std::logic_error);
  EXPECT_TRUE(arrows->ShootingComplete());
  arrows->turrets = turrets;
  gameplay.FlyightDuration = 0;
  EXPECT_THROW(arrows->PrepareArrows({Vec3(0.0f)}), std::logic_error);
  EXPECT_TRUE(arrows->ShootingComplete());
  EXPECT_EQ(scene().Find(TemplateNames::ARROW), nullptr);
}

}  // namespace
