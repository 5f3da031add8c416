/*
 * Turns the screen's safe area into anchors for the panel on the same object, in Start and again
 * from Update whenever the screen's shape value differs from the one last applied.
 */
#include "ui/KIV_SafeAreaPanel.h"

#include "core/GUIConfiguration.h"
#include "platform/core/Container.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

void KIV_SafeAreaPanel::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIConfiguration>());
}

void KIV_SafeAreaPanel::DependencyInjection(GUIConfiguration* configuration) {
  guiConfiguration = configuration;
}

void KIV_SafeAreaPanel::Awake() { _rectTransform = GetComponent<engine::ui::RectTransform>(); }

void KIV_SafeAreaPanel::Start() { ApplySafeArea(); }

void KIV_SafeAreaPanel::Update() {
  if (engine::ui::Screen::Shape() != shapeApplied) ApplySafeArea();
}

void KIV_SafeAreaPanel::ApplySafeArea() {
  engine::ui::RectTransform* rect = _rectTransform.Get();
  const float width = static_cast<float>(engine::ui::Screen::Width());
  const float height = static_cast<float>(engine::ui::Screen::Height());
  // Leaves before shapeApplied is recorded, so Update can try again once the screen has a size; it
  // also avoids dividing by zero.
  if (!rect || width <= 0 || height <= 0) return;
  shapeApplied = engine::ui::Screen::Shape();
  const engine::ui::Rect s = engine::ui::Screen::SafeArea();
  // Anchors are fractions of the screen: on 1000 by 2000, a safe area from y 100 with height 1800
  // and full width gives (0, 0.05) and (1, 0.95).
  rect->SetAnchors(engine::Vec2(s.xMin / width, s.yMin / height),
                   engine::Vec2((s.xMin + s.width) / width, (s.yMin + s.height) / height));
}
