/*
 * Reads and writes the record file of a single value for the field editors. Loading goes through
 * ReadData, which always leaves a usable record behind: if the file is missing, empty or
 * malformed, it writes the kind's zero value and carries on. Saving turns the value into JSON text
 * and hands it to SaveData, which also writes those zero records.
 */
#include "devconsole/GUIInputConfig.h"

#include "devconsole/ValueRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace KIVExtensions::ConfigGUI {

void GUIInputConfig::SaveFieldInfo(const TunableField& fieldInfo, Configuration* fieldObject,
                                   VariableType conflictingVariable) {
  fieldInfo_ = fieldInfo;
  fieldObject_ = fieldObject;
  conflictingVariable_ = conflictingVariable;
}

void GUIInputConfig::SaveData(const std::optional<std::string>& record, const std::string& key,
                              const std::string& path) {
  if (!record) return;
  engine::Files::WriteAllText(path + key, *record);
}

TunableValue GUIInputConfig::ReadData(TunableKind kind, const std::string& key,
                                      const std::string& path) {
  const std::string file = path + key;
  if (engine::Files::IsFile(file)) {
    const std::string text = engine::Files::ReadAllText(file);
    if (!text.empty()) {
      try {
        return ValueRecord::Parse(kind, text, file);
      } catch (const RecordError& e) {
        // Must happen before the new record is written below, since that goes to the same path and
        // would overwrite the rejected content.
        const std::string aside = engine::Files::MoveAside(file);
        engine::Log::Warning(std::string(e.what()) + "; moved aside to " + aside +
                             " and read as a new record");
      }
    }
  }
  const TunableValue zero = TunableValue::Zero(kind);
  SaveData(ValueRecord::ToJson(zero), key, path);
  // A new string record holds no string: the field it is read into keeps its text.
  return kind == TunableKind::String ? TunableValue() : zero;
}

void GUIInputConfig::SaveRecord(TunableKind kind, const TunableValue& value, const std::string& key,
                                const std::string& path) {
  // A value of another kind, or an empty one, is dropped silently and an existing file stays as it
  // was.
  if (value.Kind() != kind) return;
  SaveData(ValueRecord::ToJson(value), key, path);
}

std::optional<TunableValue> GUIInputConfig::LoadRecord(TunableKind kind, const std::string& key,
                                                       const std::string& path) {
  TunableValue value = ReadData(kind, key, path);
  // Turns the empty value of a fresh string record into nullopt, so callers skip the assignment.
  if (!value.HasValue()) return std::nullopt;
  return value;
}

}  // namespace KIVExtensions::ConfigGUI
