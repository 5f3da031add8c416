#pragma once
// Fits a UI panel into the screen's safe area (the part not covered by notches
// and rounded corners) by its anchors, before its first frame and again after
// every change of the screen's size or safe area (a phone turned). Its offsets
// stay as they are.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GUIConfiguration;
namespace engine::ui {
class RectTransform;
}

class KIV_SafeAreaPanel : public engine::Component {
 public:
  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIConfiguration* guiConfiguration);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ApplySafeArea();

  engine::Weak<engine::ui::RectTransform> _rectTransform;
  GUIConfiguration* guiConfiguration = nullptr;
  int shapeApplied = -1;  // the screen's shape the anchors were set for
};
