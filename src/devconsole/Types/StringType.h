/*
 * Declares the string editor, a component that keeps its own copy of the text between
 * SetInputField and GetInputField. Build is the usual way to get one, as it creates the widgets
 * the constructor expects.
 */
#pragma once
// The editor of a std::string field: one text input.
#include <cstdint>
#include <string>

#include "devconsole/GUIInputConfig.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI::Types {

class StringType : public GUIInputConfig {
 public:
  struct StringSerialize {
    std::string value{};
  };

  engine::ui::Text* fieldName = nullptr;
  // May be null: the editor then still holds a value but has nothing to show it in or listen to.
  engine::ui::InputField* valueInput = nullptr;

  StringType(engine::ui::Text* label, engine::ui::InputField* input)
      : fieldName(label), valueInput(input) {}

  static GUIInputConfig* Build(engine::Transform& parent);

  TunableKind GetInputType() const override { return TunableKind::String; }
  void SetInputField(const TunableValue& inputField, const std::string& label) override;
  void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                        const std::string& path) override;
  // Gives the text of the last SetInputField or finished edit; characters still being typed are
  // not in it.
  TunableValue GetInputField() const override { return TunableValue(value); }
  std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                 const std::string& path) override;
  // The end of an edit.
  void SaveValue(const std::string& text);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Empty until SetInputField or SaveValue is first called.
  std::string value{};
};

}  // namespace KIVExtensions::ConfigGUI::Types
