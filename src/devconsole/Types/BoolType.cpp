/*
 * Keeps a bool row's stored value and its switch in agreement. SetInputField stores the value and
 * pushes it to the switch; while the row is enabled, a flip of the switch comes back through
 * SaveValue. The prefs methods pass records through with the kind fixed to Bool and leave the
 * row's own value alone.
 */
#include "devconsole/Types/BoolType.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace KIVExtensions::ConfigGUI::Types {

using engine::Vec2;

GUIInputConfig* BoolType::Build(engine::Transform& parent) {
  auto* row = ConsoleWidgets::Rect(parent, "BoolType", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  engine::ui::Text* label = nullptr;
  // Has to run before the component is added, since it supplies the label handed to the
  // constructor.
  engine::ui::RectTransform* controls = ConsoleWidgets::EditorRow(*row, label);
  auto* switchRect = ConsoleWidgets::Rect(controls->transform(), "Switch", Vec2(0, 0.5f),
                                          Vec2(0, 0.5f), Vec2(0, 0.5f));
  engine::ui::Toggle* toggle = ConsoleWidgets::Switch(*switchRect);
  return row->gameObject().AddComponent<BoolType>(label, toggle);
}

void BoolType::OnEnable() {
  // Passing this as the listener's owner lets OnDisable remove it again, so repeated enabling does
  // not pile up listeners.
  if (toggle) toggle->onValueChanged.AddListener([this](bool on) { SaveValue(on); }, this);
}

void BoolType::OnDisable() {
  if (toggle) toggle->onValueChanged.RemoveListeners(this);
}

void BoolType::SetInputField(const TunableValue& inputField, const std::string& label) {
  value = GetValue<bool>(inputField);
  if (fieldName) fieldName->text = label;
  // The switch's own listener animates it; the row's value is already set.
  if (toggle) toggle->SetIsOn(value);
}

void BoolType::SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                                const std::string& path) {
  // Writes the value passed in, not the one the row currently holds.
  SaveRecord(TunableKind::Bool, TunableValue(GetValue<bool>(inputField)), key, path);
}

std::optional<TunableValue> BoolType::LoadFieldFromPrefs(const std::string& key,
                                                         const std::string& path) {
  return LoadRecord(TunableKind::Bool, key, path);
}

}  // namespace KIVExtensions::ConfigGUI::Types
