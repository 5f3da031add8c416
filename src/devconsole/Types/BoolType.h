/*
 * Holds the bool being edited in the object itself and presents it through the GUIInputConfig
 * interface, with the toggle as its visible side.
 */
#pragma once
// The editor of a bool field: a switch.
#include "devconsole/GUIInputConfig.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI::Types {

class BoolType : public GUIInputConfig {
 public:
  struct BoolSerialize {
    bool value = false;
  };

  // Either pointer may be null; the methods test them before use, and the stored value works
  // without them.
  engine::ui::Text* fieldName = nullptr;
  engine::ui::Toggle* toggle = nullptr;

  BoolType(engine::ui::Text* label, engine::ui::Toggle* control)
      : fieldName(label), toggle(control) {}

  static GUIInputConfig* Build(engine::Transform& parent);

  TunableKind GetInputType() const override { return TunableKind::Bool; }
  void SetInputField(const TunableValue& inputField, const std::string& label) override;
  void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                        const std::string& path) override;
  // Answers from the stored value without asking the toggle, so a flip made while the row is
  // disabled is not seen here.
  TunableValue GetInputField() const override { return TunableValue(value); }
  std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                 const std::string& path) override;
  // Changes only the value in memory; writing to prefs is left to SaveFieldInPrefs.
  void SaveValue(bool on) { value = on; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool value = false;
};

}  // namespace KIVExtensions::ConfigGUI::Types
