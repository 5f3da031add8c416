/*
 * Implements a vector editor once, as a template over the vector type, its size and its kind. A
 * derived class calls BuildRow to create the inputs and attach itself to the row; SetInputField
 * then spreads a vector over the inputs, and each finished edit parses one text back into its
 * component. GetInputField returns the vector assembled so far.
 */
#pragma once
// The editors of the four vector kinds share everything but the component
// type and count: one input per component, each end of an edit sets only its
// own component, and the whole vector is one record.
#include <string>

#include "devconsole/GUIInputConfig.h"
#include "devconsole/Types/EditorRows.h"
#include "platform/device/CultureFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

// `Vector` needs a `value_type` and indexing from 0 to N - 1. N and KIND must agree, since N sets
// the number of inputs and KIND the number format and the record's form.
template <class Vector, int N, TunableKind KIND>
class VectorEditor : public GUIInputConfig {
 public:
  using Component = typename Vector::value_type;
  // Chooses at compile time between the int and float versions of Format and Parse, and the
  // content type of the inputs.
  static constexpr bool IS_INT = KIND == TunableKind::Vector2Int || KIND == TunableKind::Vector3Int;

  struct Serialize {
    Vector value{};
  };

  engine::ui::Text* fieldName = nullptr;
  engine::ui::InputField* xInput = nullptr;
  engine::ui::InputField* yInput = nullptr;
  engine::ui::InputField* zInput = nullptr;  // 3D kinds only

  VectorEditor(engine::ui::Text* label, engine::ui::InputField* x, engine::ui::InputField* y,
               engine::ui::InputField* z)
      : fieldName(label), xInput(x), yInput(y), zInput(z) {}

  TunableKind GetInputType() const override { return KIND; }
  void SetInputField(const TunableValue& inputField, const std::string& label) override {
    value = GetValue<Vector>(inputField);
    if (fieldName) fieldName->text = label;
    // Stops at N, so a 2D editor never asks for `zInput` or a third component.
    for (int i = 0; i < N; ++i) ShowText(Input(i), Format(value[i]));
  }
  void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                        const std::string& path) override {
    // Saves the vector passed in, not the one being edited.
    SaveRecord(KIND, TunableValue(GetValue<Vector>(inputField)), key, path);
  }
  TunableValue GetInputField() const override { return TunableValue(value); }
  std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                 const std::string& path) override {
    return LoadRecord(KIND, key, path);
  }

  // Each sets its own component; a text that does not parse throws and
  // leaves the vector as it was.
  void SaveXValue(const std::string& text) { value[0] = Parse(text); }
  void SaveYValue(const std::string& text) { value[1] = Parse(text); }
  void SaveZValue(const std::string& text) {
    // In a 2D editor this branch is not compiled, so there is no access to a missing third
    // component and the text is ignored.
    if constexpr (N > 2) value[2] = Parse(text);
  }

  // Each input gets its own listener, so finishing an edit of y leaves x and z alone. All three
  // carry `this` as owner for OnDisable to remove.
  void OnEnable() override {
    if (xInput)
      xInput->onEndEdit.AddListener([this](const std::string& t) { SaveXValue(t); }, this);
    if (yInput)
      yInput->onEndEdit.AddListener([this](const std::string& t) { SaveYValue(t); }, this);
    if (zInput)
      zInput->onEndEdit.AddListener([this](const std::string& t) { SaveZValue(t); }, this);
  }
  void OnDisable() override {
    for (engine::ui::InputField* input : {xInput, yInput, zInput})
      if (input) input->onEndEdit.RemoveListeners(this);
  }

 protected:
  // `Editor` is the concrete class, so the component attached is that class and not this base. It
  // must accept the four constructor arguments below, which the derived editors do by inheriting
  // this constructor.
  template <class Editor>
  static GUIInputConfig* BuildRow(engine::Transform& parent, const char* name) {
    EditorRow row = BuildInputRow(parent, name, N,
                                  IS_INT ? engine::ui::InputField::ContentType::IntegerNumber
                                         : engine::ui::InputField::ContentType::Standard);
    return row.row->gameObject().template AddComponent<Editor>(
        row.fieldName, row.inputs[0], row.inputs[1], N > 2 ? row.inputs[2] : nullptr);
  }

 private:
  // Any index other than 0 or 1 gives `zInput`, which is null in a 2D editor built by BuildRow;
  // ShowText accepts null.
  engine::ui::InputField* Input(int i) const { return i == 0 ? xInput : i == 1 ? yInput : zInput; }
  static std::string Format(Component c) {
    if constexpr (IS_INT)
      return engine::CultureFormat::FormatInt(c);
    else
      return engine::CultureFormat::FormatFloat(c);
  }
  static Component Parse(const std::string& text) {
    if constexpr (IS_INT)
      return engine::CultureFormat::ParseInt(text);
    else
      return engine::CultureFormat::ParseFloat(text);
  }

  Vector value{};
};

}  // namespace KIVExtensions::ConfigGUI::Types
