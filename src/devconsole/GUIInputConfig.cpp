/*
 * Keeps what an editor knows about its field, and stores and loads value records as text files at
 * path + key. Saving turns a value into JSON and writes it; loading parses the text for the
 * expected kind. An empty TunableValue means no usable record, which LoadRecord hands on as
 * nullopt.
 */
#include "devconsole/GUIInputConfig.h"

#include "devconsole/ConsoleFile.h"
#include "devconsole/ValueRecord.h"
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
  // Joined without a separator, so path has to end in "/".
  engine::Files::WriteAllText(path + key, *record);
}

TunableValue GUIInputConfig::ReadData(TunableKind kind, const std::string& key,
                                      const std::string& path) {
  const std::string file = path + key;
  const ConsoleFile found = ConsoleFile::Read(file);
  if (found.state == ConsoleFile::State::Missing) return TunableValue();
  if (found.state == ConsoleFile::State::Text) {
    try {
      // The kind comes from the caller, so a record that does not parse as that kind throws
      // RecordError and is set aside.
      return ValueRecord::Parse(kind, found.text, file);
    } catch (const RecordError& e) {
      ConsoleFile::SetAside(file, e.what(), "its field keeps its value");
      return TunableValue();
    }
  }
  ConsoleFile::SetAside(file, found.problem, "its field keeps its value");
  return TunableValue();
}

void GUIInputConfig::SaveRecord(TunableKind kind, const TunableValue& value, const std::string& key,
                                const std::string& path) {
  // A value of another kind is dropped silently, leaving the existing file as it was.
  if (value.Kind() != kind) return;
  SaveData(ValueRecord::ToJson(value), key, path);
}

std::optional<TunableValue> GUIInputConfig::LoadRecord(TunableKind kind, const std::string& key,
                                                       const std::string& path) {
  TunableValue value = ReadData(kind, key, path);
  if (!value.HasValue()) return std::nullopt;
  return value;
}

}  // namespace KIVExtensions::ConfigGUI
