#pragma once
// The abstract field editor: every row of the console's form is one of its
// subclasses (one per value kind). It knows the field it edits, shows and
// keeps the edited value, and writes and reads the value record files of its
// kind (key = "GUI_<field>_<asset>", the file is path + key).
#include <optional>
#include <string>

#include "devconsole/TunableField.h"
#include "devconsole/TunableValue.h"
#include "devconsole/VariableType.h"
#include "platform/scene/Component.h"

class Configuration;

namespace KIVExtensions::ConfigGUI {

class GUIInputConfig : public engine::Component {
 public:
  VariableType ConflictingVariable() const { return conflictingVariable_; }
  const TunableField& FieldInfo() const { return fieldInfo_; }
  Configuration* FieldObject() const { return fieldObject_; }

  virtual TunableKind GetInputType() const = 0;
  // Shows the label and the value, and takes the value as the edited one.
  virtual void SetInputField(const TunableValue& inputField, const std::string& fieldName) = 0;
  // Writes `inputField` as this kind's record to path + key.
  virtual void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                                const std::string& path) = 0;
  // The edited value.
  virtual TunableValue GetInputField() const = 0;
  // The value of the record ReadData gives for path + key; none when there is
  // nothing to apply (no usable file, a record without a string).
  virtual std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                         const std::string& path) = 0;

  void SaveFieldInfo(const TunableField& fieldInfo, Configuration* fieldObject,
                     VariableType conflictingVariable);

  // The storage of one kind, shared by every editor of it (and by the game's
  // start-up, which has no editors).
  // Writes the record text to path + key; nothing without a record.
  static void SaveData(const std::optional<std::string>& record, const std::string& key,
                       const std::string& path);
  // The value of the record in path + key; no value for a missing file, and
  // none for one that is not such a record (cut short, of another kind, a
  // folder in its place): that file is set aside with a warning, so one bad
  // file costs only its own value and never puts a zero in its field.
  static TunableValue ReadData(TunableKind kind, const std::string& key, const std::string& path);
  static void SaveRecord(TunableKind kind, const TunableValue& value, const std::string& key,
                         const std::string& path);
  static std::optional<TunableValue> LoadRecord(TunableKind kind, const std::string& key,
                                                const std::string& path);

 protected:
  // The content of a value of this editor's kind (discovery pairs fields and
  // editors by equal kind, so they agree).
  template <class T>
  static const T& GetValue(const TunableValue& value) {
    return value.Get<T>();
  }

 private:
  VariableType conflictingVariable_ = VariableType::Normal;
  TunableField fieldInfo_;
  Configuration* fieldObject_ = nullptr;
};

}  // namespace KIVExtensions::ConfigGUI
