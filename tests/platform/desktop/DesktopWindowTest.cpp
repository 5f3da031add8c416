// The desktop backend's window and main loop on a real display (Xvfb when
// there is none): the loop's frames, frame count and screenshot, the game
// loaded on a thread of its own while the window opens, and the window's
// events (focus, minimising, cursor, wheel, typed text, closing) reaching the
// engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/desktop/GlWindow.h"
#include "platform/desktop/WindowedRun.h"
#include "platform/input/Input.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/UISystem.h"
#include "support/WindowSceneTest.h"
#include "support/XvfbRerun.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "TAPFORT_DESKTOP_UNDER_XVFB";

#define REQUIRE_WINDOW(w, h) TESTSUPPORT_REQUIRE_WINDOW(kChildFlag, w, h)
#define REQUIRE_DISPLAY() TESTSUPPORT_REQUIRE_DISPLAY(kChildFlag, "desktop_")

using DesktopWindowTest = testsupport::WindowSceneTest;

TEST_F(DesktopWindowTest, MainLoopRunsFramesAndWritesAScreenshot) {
  REQUIRE_DISPLAY();
  BuildScene();
  WindowedRunOptions o;
  o.width = 270;
  o.height = 480;
  o.visible = false;
  o.fixedStep = 1.0 / 60;
  o.screenshotFrame = 4;
  o.screenshotPath = std::string(TAPFORT_BUILD_DIR) + "/desktop_loop.png";
  std::remove(o.screenshotPath.c_str());
  WindowedRunResult r = RunWindowed(engine_, o);
  if (!r.ok && !std::getenv(kChildFlag)) GTEST_SKIP() << r.error;
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.screenshotWritten) << r.error;
  EXPECT_EQ(r.frames, 4);
  EXPECT_EQ(engine_.GetTime().frameCount, 4);
  EXPECT_GT(r.secondsToFirstFrame, 0.0);
  EXPECT_LT(r.secondsToFirstFrame, 120.0);
  // The launch frame is shown before the game's first frame.
  EXPECT_GT(r.secondsToFirstGameFrame, r.secondsToFirstFrame);
  EXPECT_EQ(engine_.Screen().width, 270) << "screen size in window points";
  EXPECT_EQ(engine_.Screen().height, 480);

  auto img = RgbaImage::ReadPng(o.screenshotPath);
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->Width(), int(270 * engine_.Screen().dpiScale));
  // The top corner is sky (the camera's clear colour), the middle is not.
  Vec4 sky = img->At(2, 2);
  EXPECT_NEAR(sky.r, 0.1f, 0.02f);
  EXPECT_NEAR(sky.b, 0.12f, 0.02f);
  Vec4 middle = img->At(img->Width() / 2, img->Height() / 2);
  EXPECT_GT(glm::dot(Vec3(middle), Vec3(1)), 0.6f);

  // A frame count alone stops the loop too; with a path, it shoots there.
  std::remove(o.screenshotPath.c_str());
  o.screenshotFrame = 0;
  o.maxFrames = 2;
  r = RunWindowed(engine_, o);
  EXPECT_EQ(r.frames, 2) << r.error;
  EXPECT_TRUE(r.screenshotWritten);
  EXPECT_TRUE(RgbaImage::ReadPng(o.screenshotPath).has_value());
  o.screenshotPath.clear();
  r = RunWindowed(engine_, o);
  EXPECT_EQ(r.frames, 2) << r.error;
  EXPECT_FALSE(r.screenshotWritten);
}

TEST_F(DesktopWindowTest, MainLoopLoadsTheGameWhileTheWindowOpens) {
  REQUIRE_DISPLAY();
  WindowedRunOptions o;
  o.width = 270;
  o.height = 480;
  o.visible = false;
  o.maxFrames = 2;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id loadedOn;
  WindowedRunResult r = RunWindowed(
      [&]() -> Engine* {
        loadedOn = std::this_thread::get_id();
        BuildScene();
        return &engine_;
      },
      o);
  if (!r.ok && !std::getenv(kChildFlag)) GTEST_SKIP() << r.error;
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.loaded);
  EXPECT_NE(loadedOn, caller) << "loaded on a thread of its own";
  EXPECT_EQ(r.frames, 2);
  EXPECT_EQ(engine_.GetTime().frameCount, 2);
  EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Scene");

  // No game: nothing runs. A load that throws throws here, after the window is done with.
  r = RunWindowed([]() -> Engine* { return nullptr; }, o);
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.frames, 0);
  EXPECT_EQ(engine_.GetTime().frameCount, 2);
  EXPECT_THROW(RunWindowed([]() -> Engine* { throw std::runtime_error("bad content"); }, o),
               std::runtime_error);
}

// Counts application pauses.
class PauseProbe : public Component {
 public:
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(DesktopWindowTest, WindowEventsReachTheEngine) {
  REQUIRE_DISPLAY();
  engine_.Scenes().Register("Scene", [](Scene&) {});
  engine_.Scenes().LoadSceneNow("Scene");
  auto* probe = scene().CreateObject("Probe")->AddComponent<PauseProbe>();
  REQUIRE_WINDOW(200, 300);
  engine_.Tick(1.0 / 60);  // the probe starts
  EXPECT_EQ(engine_.Screen().width, 200);
  EXPECT_EQ(engine_.Screen().height, 300);

  // Losing focus, then being minimised, is one pause; coming back, one resume.
  window_.OnFocus(false);
  window_.OnIconify(true);
  window_.OnIconify(false);
  window_.OnFocus(true);
  EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));

  // GLFW's cursor counts from the top: the game's screen from the bottom.
  window_.OnCursor(20, 50);
  engine_.Tick(1.0 / 60);
  EXPECT_EQ(Input::MousePosition(), Vec2(20, 250));
  window_.OnScroll(0, -2);
  EXPECT_EQ(engine_.Service<ui::UISystem>().TakeScroll(), Vec2(0, -2))
      << "the wheel reaches scroll views";
  // Typed characters reach text fields as UTF-8, one to four bytes each.
  for (unsigned codepoint : {0x61u, 0xE7u, 0x20ACu, 0x1F600u}) window_.OnChar(codepoint);
  engine_.Tick(1.0 / 60);
  EXPECT_EQ(Input::InputString(), "a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80");

  EXPECT_FALSE(engine_.QuitRequested());
  window_.OnClose();
  EXPECT_TRUE(engine_.QuitRequested());
}

}  // namespace
