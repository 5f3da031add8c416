// The screen adapters: the camera's size from the screen's shape (and the
// sizes the Main scene picked keeping the largest battlefield in view on
// 9:16 to 9:20 screens), and panels fitted into the safe area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/scenes/MainScene.h"
#include "app/templates/LevelTemplates.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "core/GUIConfiguration.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/MainSceneHarness.h"
#include "ui/CameraResolution.h"
#include "ui/KIV_SafeAreaPanel.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class AdapterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    MessengerInternal::ResetForTesting();
    engine.Scenes().Register("Adapters", [this](engine::Scene& scene) {
      scene.MakeContainer().BindInstance<GUIConfiguration>(&gui);
    });
    engine.Scenes().LoadSceneNow("Adapters");
  }
  void TearDown() override {
    engine.Scenes().UnloadAll();
    MessengerInternal::ResetForTesting();
  }
  engine::Scene& scene() { return *engine.Scenes().ActiveScene(); }

  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  GUIConfiguration gui;
};

TEST_F(AdapterScene, TheCameraSizeFollowsTheScreenFrom9By16To9By19AndAHalf) {
  auto* camera = scene().CreateObject("Camera")->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  auto* resolution = camera->gameObject().AddComponent<CameraResolution>();
  resolution->orthoSize16_9 = 10;
  resolution->orthoSize20_9 = 12;
  EXPECT_EQ(resolution->cam, camera) << "the camera on its own object by default";

  struct Case {
    int width, height;
    float size;
  };
  // Past 9:19.5 the view keeps the width of 9:19.5 (12 · (9 / 19.5) / 0.45 at 9:20);
  // landscape keeps its height with a margin.
  const Case cases[] = {{1080, 1920, 10.0f},    {1080, 2340, 12.0f}, {1080, 2400, 12.3077f},
                        {1080, 2160, 11.2381f}, {1536, 2048, 10.0f}, {540, 960, 10.0f},
                        {1920, 1080, 10.5f}};
  // Each start message sizes it; they take turns over the cases.
  const Message starts[] = {Message::StartTutorial, Message::StartLevel, Message::LoadLevel};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.SetScreenSize(c.width, c.height);
    camera->SetOrthographicSize(1);
    switch (starts[i++ % 3]) {
      case Message::StartTutorial:
        Messenger::Broadcast<Message::StartTutorial>();
        break;
      case Message::StartLevel:
        Messenger::Broadcast<Message::StartLevel>(static_cast<Level*>(nullptr));
        break;
      default:
        Messenger::Broadcast<Message::LoadLevel>(GameData());
        break;
    }
    EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-3f);
  }

  // Sizes the wrong way round: the 9:16 size everywhere.
  resolution->orthoSize16_9 = 12;
  resolution->orthoSize20_9 = 10;
  for (const Case& c : cases) {
    engine.SetScreenSize(c.width, c.height);
    resolution->Set();
    EXPECT_EQ(camera->OrthographicSize(), 12.0f);
  }

  // Switched off, it listens to nothing.
  resolution->SetEnabled(false);
  camera->SetOrthographicSize(3);
  Messenger::Broadcast<Message::StartTutorial>();
  EXPECT_EQ(camera->OrthographicSize(), 3.0f);
}

TEST_F(AdapterScene, APanelTakesTheSafeAreaAsItsAnchorsAndFollowsItsChanges) {
  struct Case {
    const char* name;
    engine::ui::Rect safe;
    Vec2 min, max;
  };
  const Case cases[] = {
      {"whole screen", {0, 0, 540, 960}, Vec2(0, 0), Vec2(1, 1)},
      {"notch and home bar", {0, 48, 540, 864}, Vec2(0, 0.05f), Vec2(1, 0.95f)},
      {"landscape cut-outs", {27, 0, 486, 960}, Vec2(0.05f, 0), Vec2(0.95f, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScreenState& screen = engine.Screen();
    screen.safeX = c.safe.xMin;
    screen.safeY = c.safe.yMin;
    screen.safeWidth = c.safe.width;
    screen.safeHeight = c.safe.height;
    auto* panel = engine::ui::RectTransform::CreateObject(scene(), "Panel");
    panel->SetOffsetMin(Vec2(4, 6));
    panel->SetOffsetMax(Vec2(-4, -6));
    auto* fit = panel->gameObject().AddComponent<KIV_SafeAreaPanel>();
    fit->DependencyInjection(&gui);
    runner.RunFrames(1);
    EXPECT_NEAR(panel->AnchorMin().x, c.min.x, 1e-5f);
    EXPECT_NEAR(panel->AnchorMin().y, c.min.y, 1e-5f);
    EXPECT_NEAR(panel->AnchorMax().x, c.max.x, 1e-5f);
    EXPECT_NEAR(panel->AnchorMax().y, c.max.y, 1e-5f);
    EXPECT_EQ(panel->OffsetMin(), Vec2(4, 6)) << "offsets stay";
    EXPECT_EQ(panel->OffsetMax(), Vec2(-4, -6));

    // A later change (the phone turned, a notch moved) is followed at the next frame.
    screen.safeY = 96;
    runner.RunFrames(1);
    EXPECT_NEAR(panel->AnchorMin().y, 0.1f, 1e-5f);
    EXPECT_EQ(panel->OffsetMin(), Vec2(4, 6)) << "offsets stay";
    engine.SetScreenSize(540, 960);
    runner.RunFrames(1);
    EXPECT_NEAR(panel->AnchorMin().y, 0.0f, 1e-5f) << "back to the whole screen";
  }
}

// Framing the level's grid: the largest battlefield's cells, the enemies on
// its entry row, the castle's wall and the queues' heads stay in view from
// 9:21 portrait to 21:9 landscape; the columns fill the width of a narrow
// phone, and the castle's wall sits under the front row.
TEST(MainSceneCamera, TheLargestBattlefieldStaysInViewFrom9By21To21By9) {
  testsupport::MainSceneHarness h;
  auto& level = *h.content->Levels->Levels[1];
  level.Level = TemplateNames::LEVEL_LARGE;
  level.Decorations = StringTable2D(7, 10);
  h.WriteProgress([] {
    PlayerProgress p;
    p.Level = 1;
    p.TutorialDone = true;
    p.FirstTutorialShown = true;
    return p;
  }());
  h.Start();
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto* resolution = camera->GetComponent<CameraResolution>();
  ASSERT_NE(resolution, nullptr);
  const engine::GameObject* castle = h.CurrentLevel().gameObject().FindChild("Castle");
  ASSERT_NE(castle, nullptr);

  const float halfWidth = 3.5f, halfDepth = 5.0f;
  const float castleFront = castle->transform().Position().z;
  const float queueHead = -(halfDepth - 0.5f + 1.5f);
  std::vector<Vec3> mustSee = {
      {-halfWidth, 0, -halfDepth},     {halfWidth, 0, -halfDepth},
      {-halfWidth, 0, halfDepth},      {halfWidth, 0, halfDepth},
      {-halfWidth, 1.4f, -halfDepth},  {halfWidth, 1.4f, -halfDepth},   // enemies on the entry row
      {-halfWidth, 1.8f, castleFront}, {halfWidth, 1.8f, castleFront},  // the wall's top
      {-2.0f, 1.4f, queueHead},        {2.0f, 1.4f, queueHead},         // the queues' heads
  };
  for (Vec2 size :
       {Vec2(540, 960), Vec2(1080, 2160), Vec2(1080, 2340), Vec2(1080, 2400), Vec2(360, 800),
        Vec2(1080, 2520), Vec2(1280, 720), Vec2(1920, 1080), Vec2(2520, 1080), Vec2(1000, 1000),
        Vec2(2532, 1170), Vec2(1688, 780), Vec2(844, 390)}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    h.Engine().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    resolution->Set();
    for (const Vec3& p : mustSee) {
      const Vec3 s = camera->WorldToScreenPoint(p);
      EXPECT_TRUE(s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y)
          << "(" << p.x << ", " << p.y << ", " << p.z << ") at " << s.x << ", " << s.y;
    }
    // Portrait: the columns take the width with about half a cell to spare
    // (a little less where the height runs short, as on 9:16).
    const float column = std::abs(camera->WorldToScreenPoint(Vec3(1, 0, 0)).x -
                                  camera->WorldToScreenPoint(Vec3(0, 0, 0)).x);
    const float view = column * (2 * halfWidth + 2 * CameraResolution::SIDE_MARGIN);
    if (size.x < size.y) {
      EXPECT_LE(view, size.x + 1.0f);
      EXPECT_GE(view, 0.97f * size.x);
    }
    // A phone on its side (844 x 390 points at ratio 3, 2 and 1) gives a
    // column at least 32 points: a fingertip's width.
    if (size.x > size.y && size.x / size.y > 2.1f && size.x / size.y < 2.2f) {
      EXPECT_GE(column, 32.0f * size.y / 390.0f) << "a column of " << column << " pixels";
    }
    // The wall's top stands under the front row's near edge.
    EXPECT_LT(camera->WorldToScreenPoint(Vec3(0, 1.8f, castleFront)).y,
              camera->WorldToScreenPoint(Vec3(0, 0, halfDepth)).y);
  }
}

// A notch and a home bar move the framing inside the safe area: the grid's
// centre follows the safe area's, and the bands keep to its edges.
TEST(MainSceneCamera, TheGridIsFramedInsideTheSafeArea) {
  CameraResolution adapter;
  adapter.hudTopBand = 300;
  adapter.hudCenterBand = 150;
  adapter.hudSideWidth = 340;
  const Vec3 up(0, std::cos(glm::radians(50.0f)), -std::sin(glm::radians(50.0f)));
  const Vec3 right(1, 0, 0);
  const CameraResolution::View whole =
      adapter.FrameGrid(7, 10, 1080, 2400, {0, 0, 1080, 2400}, up, right);
  const CameraResolution::View cut =
      adapter.FrameGrid(7, 10, 1080, 2400, {100, 80, 960, 2200}, up, right);
  // Narrower safe width: smaller cells, a larger view.
  EXPECT_GT(cut.size, whole.size);
  const float ppu = 1200.0f / cut.size;  // pixels per world unit
  // The grid's middle on the safe area's middle (x 580): the view's centre
  // is (540 - 580) / ppu beside it, and the bottom edge of the castle band
  // stands on the safe bottom or above it.
  EXPECT_NEAR(cut.right, (540.0f - 580.0f) / ppu, 1e-4f);
  const float bandBottom = -5.0f * std::sin(glm::radians(50.0f)) - CameraResolution::CASTLE_BAND;
  const float bottomPx = 1200.0f + (bandBottom - cut.up) * ppu;
  EXPECT_GE(bottomPx, 80.0f - 0.01f);
  // Landscape with room between the corners keeps only the middle band it
  // has there (the level pill moves to the side).
  adapter.hudCenterBandLandscape = 40;
  const CameraResolution::View wide =
      adapter.FrameGrid(7, 10, 2520, 1080, {0, 0, 2520, 1080}, up, right);
  const float widePpu = 540.0f / wide.size;
  const float gridTop = 540.0f + (5.0f * std::sin(glm::radians(50.0f)) - wide.up) * widePpu;
  const float queueTop = gridTop + CameraResolution::QUEUE_BAND * widePpu;
  EXPECT_NEAR(queueTop, 1080.0f - 40.0f, 1.0f) << "the queues reach up to the middle band";
}

// A phone turned mid-level: the safe area, the camera and every HUD element
// are laid out again as a fresh start in the new shape lays them out.
struct Shape {
  int width, height;
  engine::ui::Rect safe;
};

void Apply(engine::Engine& engine, const Shape& shape) {
  engine.SetScreenSize(shape.width, shape.height, false);
  engine::ScreenState& screen = engine.Screen();
  screen.safeX = shape.safe.xMin;
  screen.safeY = shape.safe.yMin;
  screen.safeWidth = shape.safe.width;
  screen.safeHeight = shape.safe.height;
}

// Each element's rectangle on the screen, whole pixels; the camera's size.
std::string Layout(engine::Scene& scene) {
  std::string out;
  for (const char* name : {"SafeArea", ScreenTemplates::ENEMIES_PANEL, ScreenTemplates::LEVEL_PILL,
                           ScreenTemplates::HEALTH_BAR, SettingsTemplates::GEAR_BUTTON}) {
    engine::GameObject* object = scene.Find(name);
    auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) {
      out += std::string(name) + " missing\n";
      continue;
    }
    const engine::ui::Rect r = rect->ScreenRect();
    char line[160];
    std::snprintf(line, sizeof line, "%s %.0f %.0f %.0f %.0f\n", name, r.xMin, r.yMin, r.width,
                  r.height);
    out += line;
  }
  if (engine::Camera* camera = engine::Camera::Main()) {
    const Vec3 at = camera->transform().Position();
    char line[160];
    std::snprintf(line, sizeof line, "camera %.3f at %.3f %.3f %.3f\n", camera->OrthographicSize(),
                  at.x, at.y, at.z);
    out += line;
  }
  return out;
}

TEST(MainSceneLayout, TurnedMidLevelTheHudIsLaidOutAsAFreshStartInTheNewShape) {
  const Shape portrait{540, 1170, {0, 34, 540, 1064}};
  const Shape landscape{1170, 540, {64, 20, 1042, 520}};
  PlayerProgress p;
  p.Level = 1;
  p.TutorialDone = true;
  p.FirstTutorialShown = true;
  auto layoutAfter = [&p](const Shape& first, const Shape* turnedTo) {
    testsupport::MainSceneHarness h;
    h.WriteProgress(p);
    h.Load();
    Apply(h.Engine(), first);
    h.Frames(120);
    if (turnedTo) {
      Apply(h.Engine(), *turnedTo);
      h.Frames(2);
    }
    return Layout(*h.Engine().Scenes().ActiveScene());
  };
  const std::string fresh = layoutAfter(landscape, nullptr);
  EXPECT_EQ(layoutAfter(portrait, &landscape), fresh) << "portrait turned to landscape";
  EXPECT_NE(layoutAfter(portrait, nullptr), fresh) << "the two shapes lay out alike: no test";
  EXPECT_EQ(layoutAfter(landscape, &portrait), layoutAfter(portrait, nullptr))
      << "landscape turned to portrait";
}

}  // namespace
