// The console as a tester sees it, in a real window (Xvfb when there is no
// display): the form and the open log view, portrait 540 x 960 and landscape
// 1280 x 720, written to PNG in the build folder and checked for what must be
// on them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/ConsoleScene.h"
#include "app/scenes/MainScene.h"
#include "core/ContentLoader.h"
#include "core/MessengerInternal.h"
#include "devconsole/ConsoleWidgets.h"
#include "devconsole/GUIConfig.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/GlWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/RgbaImage.h"
#include "platform/storage/Paths.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"

namespace {

using engine::Vec2;
using engine::Vec4;
using KIVExtensions::ConfigGUI::ConsoleStyle::kAccent;
using KIVExtensions::ConfigGUI::ConsoleStyle::kBackground;

constexpr const char* kChildFlag = "TAPFORT_CONSOLE_SHOTS_UNDER_XVFB";

// Each test runs this before Open. SetUp makes no window, so nothing has touched a display by
// then, and TearDown has to cope with a test that ended here.
#define REQUIRE_DISPLAY() TESTSUPPORT_REQUIRE_DISPLAY(kChildFlag, "console_shots_")

// Compares red, green and blue only; alpha is left out. Each channel must differ by less than
// 0.08, so 0.50 against 0.57 matches and 0.50 against 0.59 does not.
bool Near(Vec4 a, Vec4 b) {
  return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

class ConsoleScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    // The console writes its shared log under this path, so each test gets a scratch folder and
    // the checks can name the exact file.
    engine::Paths::SetPersistentDataPath(data.Path());
  }
  void TearDown() override {
    // The engine is null when a test ends before Open has made it. Scenes go first, while the
    // renderer and window they were drawn with still exist.
    if (engine) engine->Scenes().UnloadAll();
    // GL objects belong to the window's context, so the renderer lets go of them before the window
    // closes.
    renderer.Release();
    window.Close();
    engine.reset();
    MessengerInternal::ResetForTesting();
    // The path and the stderr mirror are process-wide settings; they are put back so that later
    // tests do not inherit this fixture's values.
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  // The order matters: the engine has its screen size before the window attaches to it, the
  // renderer needs the window's GL context, and the scenes must be registered before one can be
  // loaded by name.
  void Open(engine::Vec2Int size) {
    size_ = size;
    ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
    ASSERT_TRUE(loader.Ok());
    engine = std::make_unique<engine::Engine>();
    engine->SetScreenSize(size.x, size.y);
    engine::GlWindow::Options o;
    o.width = size.x;
    o.height = size.y;
    o.visible = false;
    o.resizable = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    window.Attach(*engine);
    ASSERT_TRUE(renderer.Init(&error)) << error;
    MainScene::Register(*engine, loader.Content());
    engine->Scenes().LoadSceneNow(ConsoleScene::NAME);
  }
  // Steps by a fixed 1/60 s whatever the real time taken, so Frames(30) is half a second of engine
  // time on any machine.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Tick(1.0 / 60.0);
  }
  // Draws the state as it stands and does not tick the engine. Call Frames first, so that layout
  // and input have taken effect. The size in the file name keeps runs apart: "form" in portrait
  // becomes screens_console_form_540x960.png.
  engine::RgbaImage Shot(const std::string& name) {
    window.PollEvents();
    renderer.RenderEngine(*engine, window.FramebufferSize(), Vec2(window.WindowSize()));
    engine::RgbaImage img = renderer.ReadPixels();
    const std::string path = std::string(TAPFORT_BUILD_DIR) + "/screens_console_" + name + "_" +
                             std::to_string(size_.x) + "x" + std::to_string(size_.y) + ".png";
    EXPECT_TRUE(img.WritePng(path)) << path;
    return img;
  }
  // The share of the pixels inside an object's rect close to a colour.
  float ShareOf(const engine::RgbaImage& img, const std::string& object, Vec4 color) {
    engine::GameObject* found = engine->Scenes().ActiveScene()->Find(object);
    // An object that is not in the scene gives 0, so a check for more than half fails with a
    // message and nothing is dereferenced.
    if (!found) return 0;
    const engine::ui::Rect r = found->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    // The rect is in screen units and the image in framebuffer pixels. A 1080 pixel wide image of
    // a 540 wide screen gives a scale of 2.
    const float scale = static_cast<float>(img.Width()) / static_cast<float>(size_.x);
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.yMin * scale); y < static_cast<int>(r.yMax() * scale); ++y)
      for (int x = static_cast<int>(r.xMin * scale); x < static_cast<int>(r.xMax() * scale); ++x) {
        // Parts of the rect outside the image are neither hits nor counted, so the share is that
        // of the visible part.
        if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
        ++all;
        // The rect's y grows upwards and image rows run downwards, so the row is flipped: in a 960
        // high image y = 0 reads row 959.
        hits += Near(img.At(x, img.Height() - 1 - y), color);
      }
    // A rect with no visible pixels gives 0 and avoids a division by zero.
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  }

  testsupport::ScratchDir data;
  std::unique_ptr<engine::Engine> engine;
  engine::GlWindow window;
  engine::GlRenderer renderer;
  engine::Vec2Int size_;

  void FormAndLog(engine::Vec2Int size);
};

// Walks one session in order: form, editing, log view, sharing. The later steps rely on the
// earlier ones, as the log view shows the entries written here at the start.
void ConsoleScreenshots::FormAndLog(engine::Vec2Int size) {
  Open(size);
  // One entry of each type. They are what the count of at least four shown logs rests on further
  // down.
  engine::Log::Info("Level 3 started");
  engine::Log::Warning("The castle took a hit from a viking");
  engine::Log::Exception("Arrow volley without a target", "at ArrowsManager::Shoot\nat Turn");
  engine::Log::Error("Missing template: Popup_Shop");
  Frames(30);

  engine::RgbaImage form = Shot("form");
  EXPECT_GT(ShareOf(form, "SaveButton", kAccent), 0.5f);
  EXPECT_GT(ShareOf(form, "TopBar", kBackground), 0.5f);
  // The landscape column stays readable: centred, not stretched edge to edge.
  auto* column = engine->Scenes().ActiveScene()->Find("Column");
  const engine::ui::Rect columnRect =
      column->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  // Checked in landscape only: at 1280 wide the column must stay under 1024.
  if (size_.x > size_.y) EXPECT_LT(columnRect.width, 0.8f * static_cast<float>(size_.x));
  EXPECT_NEAR(columnRect.center().x, size_.x / 2.0f, 1.0f);

  // Typing into a field: the text goes in at the caret.
  auto* spawn = engine->Scenes()
                    .ActiveScene()
                    ->Find("Form")
                    ->GetComponentsInChildren<engine::ui::InputField>()[5];
  const std::string shown = spawn->text();                         // the content's SpawnInterval
  engine::ui::EventSystem::Current()->Click(spawn->gameObject());  // a press focuses it
  Frames(1);
  // The click may leave the caret elsewhere, so End moves it behind the last character and the
  // typed 5 is appended. Press and release are fed on either side of a frame, so that the engine
  // sees the key held for one.
  engine::Input::FeedKey(engine::KeyCode::End, true);
  Frames(1);
  engine::Input::FeedKey(engine::KeyCode::End, false);
  engine::Input::FeedText("5");
  Frames(2);
  ASSERT_TRUE(spawn->IsFocused());
  EXPECT_EQ(spawn->text(), shown + "5");
  EXPECT_TRUE(spawn->CaretVisible());
  Shot("editing");
  engine::Input::FeedKey(engine::KeyCode::Escape, true);
  Frames(1);
  engine::Input::FeedKey(engine::KeyCode::Escape, false);
  Frames(1);

  auto* logButton = engine->Scenes().ActiveScene()->Find("LogButton");
  // The result is compared with the button itself, so a click taken by another object stops the
  // test here.
  ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*logButton), logButton);
  Frames(5);
  engine::RgbaImage log = Shot("log");
  EXPECT_GT(ShareOf(log, "ShareButton", kAccent), 0.5f);
  auto* console =
      engine->Scenes().ActiveScene()->FindObjectOfType<KIVExtensions::ConfigGUI::GUIConfig>();
  // At least four and not exactly four, since the engine or the console may log lines of their
  // own.
  EXPECT_GE(console->ShownLogs().size(), 4u);
  // In a window the shared log goes on the clipboard as well as into the file.
  auto* share = engine->Scenes().ActiveScene()->Find("ShareButton");
  ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*share), share);
  Frames(2);
  auto* message =
      engine->Scenes().ActiveScene()->Find("ShareMessage")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(message->text, "Copied to the clipboard and saved to " + data.File("shared-log.txt"));
  Shot("shared");
}

TEST_F(ConsoleScreenshots, Portrait540x960) {
  REQUIRE_DISPLAY();
  FormAndLog(engine::Vec2Int(540, 960));
}

// The end of the form (the methods) and the reset prompt over it.
TEST_F(ConsoleScreenshots, FormEndAndResetPromptAt9To19_5) {
  REQUIRE_DISPLAY();
  // 540 / 9 is 60, and 60 * 19.5 is 1170.
  Open(engine::Vec2Int(540, 1170));
  Frames(10);
  auto* form = engine->Scenes().ActiveScene()->Find("Form")->GetComponent<engine::ui::ScrollRect>();
  form->SetVerticalNormalizedPosition(0.35f);
  Frames(2);
  Shot("form_middle");
  // 0 is the lower end of the scroll range, where the method buttons are; the 0.35 before it stops
  // part of the way down.
  form->SetVerticalNormalizedPosition(0);
  Frames(2);
  engine::RgbaImage end = Shot("form_end");
  EXPECT_GT(ShareOf(end, "GameButton", KIVExtensions::ConfigGUI::ConsoleStyle::kGood), 0.5f);
  auto* reset = engine->Scenes().ActiveScene()->Find("ResetToDefaultButton");
  ASSERT_EQ(engine::ui::EventSystem::Current()->Click(*reset), reset);
  Frames(2);
  engine::RgbaImage prompt = Shot("reset_prompt");
  // The dimmed screen behind the card: the Save button is no longer its own blue.
  EXPECT_LT(ShareOf(prompt, "SaveButton", kAccent), 0.1f);
}

TEST_F(ConsoleScreenshots, Landscape1280x720) {
  REQUIRE_DISPLAY();
  FormAndLog(engine::Vec2Int(1280, 720));
}

}  // namespace
