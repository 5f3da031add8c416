#pragma once
// The console's look, and the small builders its screen and editor rows are
// made with: a quiet dark tool screen, light cards, clear type.
#include <string>

#include "platform/scene/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI {

namespace ConsoleStyle {
inline const engine::Vec4 kBackground{0.11f, 0.12f, 0.14f, 1.0f};
inline const engine::Vec4 kCard{0.18f, 0.19f, 0.22f, 1.0f};
inline const engine::Vec4 kField{0.96f, 0.96f, 0.97f, 1.0f};
inline const engine::Vec4 kInk{0.10f, 0.10f, 0.12f, 1.0f};
inline const engine::Vec4 kText{0.93f, 0.94f, 0.96f, 1.0f};
inline const engine::Vec4 kMuted{0.62f, 0.65f, 0.71f, 1.0f};
inline const engine::Vec4 kAccent{0.20f, 0.55f, 0.95f, 1.0f};
inline const engine::Vec4 kDanger{0.86f, 0.27f, 0.25f, 1.0f};
inline const engine::Vec4 kNeutral{0.34f, 0.36f, 0.41f, 1.0f};
inline const engine::Vec4 kGood{0.22f, 0.66f, 0.38f, 1.0f};
constexpr float kRowHeight = 96;
constexpr float kLabelSize = 28;
constexpr float kInputSize = 28;
constexpr float kButtonSize = 30;
}  // namespace ConsoleStyle

class ConsoleWidgets {
 public:
  // A rect under `parent` spanning its anchors exactly (size delta zero).
  static engine::ui::RectTransform* Rect(engine::Transform& parent, const std::string& name,
                                         engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                         engine::Vec2 pivot);
  static engine::ui::Image* Panel(engine::ui::RectTransform& rect, engine::Vec4 color,
                                  float cornerRadius = 0);
  static engine::ui::Text* Label(
      engine::ui::RectTransform& rect, const std::string& text, float size, engine::Vec4 color,
      engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft);
  // A filled, rounded text entry with its label and a placeholder.
  static engine::ui::InputField* Input(engine::ui::RectTransform& rect,
                                       engine::ui::InputField::ContentType type,
                                       const std::string& placeholder);
  static engine::ui::Button* PushButton(engine::ui::RectTransform& rect, const std::string& caption,
                                        engine::Vec4 color);
  // An on/off switch: a track with a sliding knob, animated by SwitchToggle.
  static engine::ui::Toggle* Switch(engine::ui::RectTransform& rect);
  // The row of an editor: the field's label on the left half, and the area its
  // controls go into on the right. Returns the controls' area.
  static engine::ui::RectTransform* EditorRow(engine::ui::RectTransform& row,
                                              engine::ui::Text*& label);
};

}  // namespace KIVExtensions::ConfigGUI
