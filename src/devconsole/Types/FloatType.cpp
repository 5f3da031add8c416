/*
 * Edits one float as text. Build makes a row with a single input and attaches the editor to it,
 * SetInputField loads a value and shows it, and each end of an edit parses the text back into
 * `value`, which GetInputField hands out.
 */
#include "devconsole/Types/FloatType.h"

#include "devconsole/Types/EditorRows.h"
#include "platform/device/CultureFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

GUIInputConfig* FloatType::Build(engine::Transform& parent) {
  EditorRow row =
      BuildInputRow(parent, "FloatType", 1, engine::ui::InputField::ContentType::Standard);
  return row.row->gameObject().AddComponent<FloatType>(row.fieldName, row.inputs[0]);
}

void FloatType::OnEnable() {
  // Passing `this` as the last argument marks the listener as this editor's, which is how
  // OnDisable finds it again. Without that pairing, each new enable would add another listener.
  if (valueInput)
    valueInput->onEndEdit.AddListener([this](const std::string& text) { SaveValue(text); }, this);
}

void FloatType::OnDisable() {
  if (valueInput) valueInput->onEndEdit.RemoveListeners(this);
}

void FloatType::SetInputField(const TunableValue& inputField, const std::string& label) {
  value = GetValue<float>(inputField);
  if (fieldName) fieldName->text = label;
  ShowText(valueInput, engine::CultureFormat::FormatFloat(value));
}

void FloatType::SaveValue(const std::string& text) {
  value = engine::CultureFormat::ParseFloat(text);
}

void FloatType::SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                                 const std::string& path) {
  // The value written is the one passed in, not the editor's own `value`, so the caller decides
  // what is saved.
  SaveRecord(TunableKind::Float, TunableValue(GetValue<float>(inputField)), key, path);
}

std::optional<TunableValue> FloatType::LoadFieldFromPrefs(const std::string& key,
                                                          const std::string& path) {
  return LoadRecord(TunableKind::Float, key, path);
}

}  // namespace KIVExtensions::ConfigGUI::Types
