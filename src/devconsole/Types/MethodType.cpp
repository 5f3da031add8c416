/*
 * Builds a full-width row holding one button and ties that button to a method of a configuration
 * object. Build creates the widgets with an empty caption and no action; SetInvokeButton supplies
 * both and may be called again to point the button elsewhere.
 */
#include "devconsole/Types/MethodType.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

using engine::Vec2;

MethodType* MethodType::Build(engine::Transform& parent) {
  auto* row = ConsoleWidgets::Rect(parent, "MethodType", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  row->SetSizeDelta(Vec2(0, ConsoleStyle::kRowHeight));
  auto* face = ConsoleWidgets::Rect(row->transform(), "Button", Vec2(0), Vec2(1), Vec2(0.5f));
  // Insets the button by 28 at the sides and 12 at the top and bottom, leaving a margin inside the
  // row.
  face->SetOffsetMin(Vec2(28, 12));
  face->SetOffsetMax(Vec2(-28, -12));
  auto* method = row->gameObject().AddComponent<MethodType>();
  method->button = ConsoleWidgets::PushButton(*face, "", ConsoleStyle::kNeutral);
  method->buttonText = face->gameObject().GetComponentInChildren<engine::ui::Text>();
  return method;
}

void MethodType::SetInvokeButton(const TunableMethod& method, Configuration* runObject,
                                 const std::string& name) {
  if (buttonText) buttonText->text = name;
  if (!button) return;
  // 0 means no listener yet. Dropping the previous one first keeps a click from also calling the
  // method set earlier.
  if (listener_) button->onClick.RemoveListener(listener_);
  // The method is captured by copy but the object by pointer, so the object must live as long as
  // this listener.
  listener_ = button->onClick.AddListener([method, runObject] {
    if (runObject) method.Invoke(*runObject);
  });
}

}  // namespace KIVExtensions::ConfigGUI::Types
