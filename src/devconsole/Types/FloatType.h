#pragma once
// The editor of a float field: one text input.
#include <cstdint>
#include <string>

#include "devconsole/GUIInputConfig.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI::Types {

class FloatType : public GUIInputConfig {
 public:
  struct FloatSerialize {
    float value{};
  };

  engine::ui::Text* fieldName = nullptr;
  engine::ui::InputField* valueInput = nullptr;

  FloatType(engine::ui::Text* label, engine::ui::InputField* input)
      : fieldName(label), valueInput(input) {}

  static GUIInputConfig* Build(engine::Transform& parent);

  TunableKind GetInputType() const override { return TunableKind::Float; }
  void SetInputField(const TunableValue& inputField, const std::string& label) override;
  void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                        const std::string& path) override;
  TunableValue GetInputField() const override { return TunableValue(value); }
  std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                 const std::string& path) override;
  // The end of an edit. Text that is not a number (or, for an int, outside
  // 32 bits) throws: the value stays, the input keeps the typed text, and the
  // control's event logs the error.
  void SaveValue(const std::string& text);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float value{};
};

}  // namespace KIVExtensions::ConfigGUI::Types
