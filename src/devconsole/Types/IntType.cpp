/*
 * Edits one 32-bit integer as text. The row is built with an integer input, a value comes in
 * through SetInputField, and each end of an edit replaces it with the parsed number. Listening
 * lasts from OnEnable to OnDisable, so a disabled editor keeps its last value.
 */
#include "devconsole/Types/IntType.h"

#include "devconsole/Types/EditorRows.h"
#include "platform/device/CultureFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

GUIInputConfig* IntType::Build(engine::Transform& parent) {
  EditorRow row =
      BuildInputRow(parent, "IntType", 1, engine::ui::InputField::ContentType::IntegerNumber);
  return row.row->gameObject().AddComponent<IntType>(row.fieldName, row.inputs[0]);
}

void IntType::OnEnable() {
  if (valueInput)
    valueInput->onEndEdit.AddListener([this](const std::string& text) { SaveValue(text); }, this);
}

void IntType::OnDisable() {
  if (valueInput) valueInput->onEndEdit.RemoveListeners(this);
}

void IntType::SetInputField(const TunableValue& inputField, const std::string& label) {
  // `value` is set before the text is shown, so it is current even when the label or the input is
  // null.
  value = GetValue<int32_t>(inputField);
  if (fieldName) fieldName->text = label;
  ShowText(valueInput, engine::CultureFormat::FormatInt(value));
}

// The assignment runs only after ParseInt has returned; if it throws, the last good number stays.
void IntType::SaveValue(const std::string& text) { value = engine::CultureFormat::ParseInt(text); }

void IntType::SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                               const std::string& path) {
  // Takes the number from the argument, so an edit held in `value` is not saved by this call
  // alone.
  SaveRecord(TunableKind::Int, TunableValue(GetValue<int32_t>(inputField)), key, path);
}

std::optional<TunableValue> IntType::LoadFieldFromPrefs(const std::string& key,
                                                        const std::string& path) {
  return LoadRecord(TunableKind::Int, key, path);
}

}  // namespace KIVExtensions::ConfigGUI::Types
