#pragma once
// The animated on/off switch of a bool row: the knob slides between its
// authored (off) position and the mirror of it through the anchor (on), and
// the track and the knob fade to their "on" colours.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine::ui {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI {

class SwitchToggle : public engine::Component {
 public:
  static constexpr float HANDLE_DURATION = 0.4f;
  static constexpr float BACKGROUND_DURATION = 0.6f;

  engine::ui::RectTransform* uiHandleRectTransform = nullptr;
  engine::Vec4 backgroundActiveColor{0.22f, 0.66f, 0.38f, 1.0f};
  engine::Vec4 handleActiveColor{1.0f};
  engine::ui::Toggle* toggle = nullptr;

  SwitchToggle(engine::ui::RectTransform* handle, engine::ui::Toggle* control,
               engine::Vec4 backgroundOn, engine::Vec4 handleOn)
      : uiHandleRectTransform(handle),
        backgroundActiveColor(backgroundOn),
        handleActiveColor(handleOn),
        toggle(control) {}

  void OnSwitch(bool on);

  void OnEnable() override;
  void OnDisable() override;

  engine::Vec2 HandlePosition() const { return handlePosition; }

 private:
  engine::ui::Image* backgroundImage = nullptr;
  engine::ui::Image* handleImage = nullptr;
  engine::Vec4 backgroundDefaultColor{1.0f};
  engine::Vec4 handleDefaultColor{1.0f};
  engine::Vec2 handlePosition{0.0f};
  bool taken_ = false;
};

}  // namespace KIVExtensions::ConfigGUI
