/*
 * Edits one string through a single text input. The text goes in and out unchanged, with no
 * parsing or formatting step, so an edit cannot be rejected for its content. SetInputField and
 * SaveValue both write `value`; the record functions work from their arguments instead.
 */
#include "devconsole/Types/StringType.h"

#include "devconsole/Types/EditorRows.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

GUIInputConfig* StringType::Build(engine::Transform& parent) {
  EditorRow row =
      BuildInputRow(parent, "StringType", 1, engine::ui::InputField::ContentType::Standard);
  return row.row->gameObject().AddComponent<StringType>(row.fieldName, row.inputs[0]);
}

void StringType::OnEnable() {
  if (valueInput)
    valueInput->onEndEdit.AddListener([this](const std::string& text) { SaveValue(text); }, this);
}

void StringType::OnDisable() {
  // Removes by owner, which matches the `this` given to AddListener in OnEnable.
  if (valueInput) valueInput->onEndEdit.RemoveListeners(this);
}

void StringType::SetInputField(const TunableValue& inputField, const std::string& label) {
  value = GetValue<std::string>(inputField);
  if (fieldName) fieldName->text = label;
  // ShowText does not notify, so filling the input does not come back through SaveValue as if it
  // were an edit.
  ShowText(valueInput, value);
}

// An empty text is kept as an empty string; it does not mean "no value".
void StringType::SaveValue(const std::string& text) { value = text; }

void StringType::SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                                  const std::string& path) {
  // The kind given here must match the one LoadFieldFromPrefs asks for, as a record is read
  // according to its kind.
  SaveRecord(TunableKind::String, TunableValue(GetValue<std::string>(inputField)), key, path);
}

std::optional<TunableValue> StringType::LoadFieldFromPrefs(const std::string& key,
                                                           const std::string& path) {
  return LoadRecord(TunableKind::String, key, path);
}

}  // namespace KIVExtensions::ConfigGUI::Types
