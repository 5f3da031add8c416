// Cost of the UI's per-frame work on a busy screen: a scaled canvas with a
// 60-row form (a panel, a label and a text input per row) in a clipped scroll
// view, plus a header of buttons. Measures building the draw list and one
// pointer raycast; printed last as a share of one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchReport.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Creates a child of `parent` and places it. `size` goes in as a size delta: the element's own
// size where the anchors meet in a point (the buttons, 240 x 100), but a change to the anchored
// span where they lie apart, which is why the view can pass (-40, -200).
RectTransform* Element(Scene& scene, const std::string& name, RectTransform& parent, Vec2 anchorMin,
                       Vec2 anchorMax, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::CreateObject(scene, name, &parent.transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// The label is a child that stretches over `parent`, so it needs no position of its own. The
// returned Text lets an input field be tied to it.
Text* Label(Scene& scene, RectTransform& parent, const std::string& text) {
  RectTransform* rt = RectTransform::CreateObject(scene, "Label", &parent.transform());
  rt->Stretch();
  auto* label = rt->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = 36;
  label->alignment = TextAnchor::MiddleLeft;
  return label;
}

void BuildForm(Scene& scene) {
  RectTransform* root = RectTransform::CreateObject(scene, "Console");
  root->gameObject().AddComponent<Canvas>();
  auto* scaler = root->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  for (int i = 0; i < 4; ++i) {
    // Steps of 260 with a width of 240 leave 20 units between neighbouring buttons.
    RectTransform* b = Element(scene, "Button", *root, Vec2(0, 1), Vec2(0, 1),
                               Vec2(150 + 260 * i, -80), Vec2(240, 100));
    b->gameObject().AddComponent<Image>()->shape = Image::Shape::RoundedRectangle;
    b->gameObject().AddComponent<Button>();
    Label(scene, *b, "Action " + std::to_string(i));
  }
  RectTransform* view =
      Element(scene, "View", *root, Vec2(0, 0), Vec2(1, 1), Vec2(0, -80), Vec2(-40, -200));
  view->gameObject().AddComponent<Image>()->color = Vec4(0.1f, 0.1f, 0.1f, 1);
  view->gameObject().AddComponent<RectMask2D>();
  RectTransform* content = Element(scene, "Content", *view, Vec2(0, 1), Vec2(1, 1),
                                   Vec2(0, -60 * 120), Vec2(0, 120 * 60));
  view->gameObject().AddComponent<ScrollRect>()->SetContent(content);
  for (int i = 0; i < 60; ++i) {
    // Rows are 120 apart and 110 high, so 10 units stay free between them. Row 0 is at -60 and row
    // 59 at -7140, within the content's height of 120 * 60 = 7200; a different row count needs a
    // different height there too.
    RectTransform* row = Element(scene, "Row", *content, Vec2(0, 1), Vec2(1, 1),
                                 Vec2(0, -60 - 120 * i), Vec2(0, 110));
    row->gameObject().AddComponent<Image>()->color = Vec4(0.2f, 0.2f, 0.25f, 1);
    Label(scene, *row, "Tunable field number " + std::to_string(i) + ":");
    RectTransform* input =
        Element(scene, "Input", *row, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-200, 0), Vec2(360, 90));
    input->gameObject().AddComponent<Image>()->shape = Image::Shape::RoundedRectangle;
    auto* field = input->gameObject().AddComponent<InputField>();
    // std::to_string writes six decimals, so row 1 shows 1.250000.
    field->SetTextComponent(Label(scene, *input, std::to_string(i * 1.25)));
  }
}

struct Screen {
  Engine engine;
  Screen() {
    // The size is set before the scene loads, so the form is built for a 1080 x 1920 screen. The
    // single Tick below keeps the form's first frame out of the timings.
    engine.SetScreenSize(1080, 1920);
    engine.Scenes().Register("Console", BuildForm);
    engine.Scenes().LoadSceneNow("Console");
    engine.Tick(1.0 / 60);
  }
};

void BM_DrawList(benchmark::State& state) {
  Screen screen;
  UISystem& ui = screen.engine.Service<UISystem>();
  DrawList list;
  for (auto _ : state) {
    ui.BuildDrawList(list);
    benchmark::DoNotOptimize(list.quads.data());
  }
  if (list.texts.empty()) state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_DrawList);

void BM_PointerRaycast(benchmark::State& state) {
  Screen screen;
  UISystem& ui = screen.engine.Service<UISystem>();
  int hits = 0;
  // `!=` binds tighter than `+=`, so each raycast that finds something adds 1. The sum is read
  // after the loop, so the result of the call is used.
  for (auto _ : state) hits += ui.Raycast(Vec2(800, 1000)) != nullptr;
  if (hits == 0) state.SkipWithError("the raycast hit nothing");
}
BENCHMARK(BM_PointerRaycast);

}  // namespace

int main(int argc, char** argv) {
  return BenchReport::RunAll(argc, argv, [](const BenchReport& report) {
    // The two times per iteration are added as one list build and one raycast per frame. Times of
    // 1.5 ms and 0.1 ms would print 0.0016 * 60 = 0.096. A skipped benchmark adds 0.
    const double seconds =
        report.RealSeconds("BM_DrawList") + report.RealSeconds("BM_PointerRaycast");
    std::printf("UI draw list + pointer raycast of a 60-row form / 60 Hz frame budget = %.6f\n",
                seconds / (1.0 / 60));
    return 0;
  });
}
