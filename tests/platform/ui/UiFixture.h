#pragma once
// A headless engine with one empty scene, a 1000x2000 screen, a root canvas
// (scale 1: canvas units are pixels, centred on the screen) and an event
// system, plus small builders for UI elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 2000;

  UiTest() : runner_(engine_) {}

  void SetUp() override {
    Log::SetMirrorToStderr(false);
    logId_ = Log::Subscribe([this](const LogMessage& m) {
      if (m.type != LogType::Log) problems_.push_back(m.text);
    });
    engine_.SetScreenSize(kWidth, kHeight);
    engine_.Scenes().Register("UI", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("UI");
    canvas_ = MakeCanvas("Canvas", 0);
    events_ = scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    // Unload while the test's own members are alive: closing controls call back.
    engine_.Scenes().UnloadAll();
    Log::Unsubscribe(logId_);
    Log::SetMirrorToStderr(true);
  }

  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  UISystem& ui() { return engine_.Service<UISystem>(); }
  void Frames(int n) { runner_.RunFrames(n); }

  Canvas* MakeCanvas(const std::string& name, int order) {
    auto* rt = RectTransform::CreateObject(scene(), name);
    auto* canvas = rt->gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = order;
    return canvas;
  }
  // An element under `parent` (the test canvas when null) with point anchors
  // at `anchor`, positioned by its pivot.
  RectTransform* MakeRect(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size,
                          Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
    RectTransform& p = parent ? *parent : canvas_->rectTransform();
    auto* rt = RectTransform::CreateObject(scene(), name, &p.transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  Image* MakeImage(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size) {
    return MakeRect(name, parent, position, size)->gameObject().AddComponent<Image>();
  }
  Button* MakeButton(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size,
                     int* clicks) {
    Image* image = MakeImage(name, parent, position, size);
    auto* button = image->gameObject().AddComponent<Button>();
    if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Canvas units are screen pixels offset by the screen centre.
  static Vec2 Screen(Vec2 canvasPoint) { return canvasPoint + Vec2(kWidth / 2.0f, kHeight / 2.0f); }
  Vec2 CenterOf(const Component& c) {
    return c.gameObject().GetComponent<RectTransform>()->ScreenCenter();
  }

  Engine engine_;
  HeadlessRunner runner_;
  Canvas* canvas_ = nullptr;
  EventSystem* events_ = nullptr;
  std::vector<std::string> problems_;  // warnings and errors logged
  int logId_ = 0;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.xMin, expected.xMin, tolerance);
  EXPECT_NEAR(actual.yMin, expected.yMin, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

inline void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace uitest
