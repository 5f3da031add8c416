/*
 * Moves tunable values between configuration assets and one small file per field. FindVariables
 * builds the field list that the read and save passes walk, and CheckDir sets the folder paths
 * they use, so both must run first. Each pass derives a field's file name with Key and leaves the
 * file format to the field's editor; values coming from disk reach an asset through Apply. A
 * separate marker file records whether anything was ever stored. ApplySavedValues runs the whole
 * sequence once, without the console.
 */
#include "devconsole/GUIConfigStorage.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/Configuration.h"
#include "devconsole/GUISerializable.h"
#include "devconsole/ValueRecord.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace KIVExtensions::ConfigGUI {

GUIConfigStorage::GUIConfigStorage(std::vector<std::shared_ptr<Configuration>> configurations,
                                   GUIConfigSO guiConfigSO)
    : configurations_(std::move(configurations)), guiConfigSO_(std::move(guiConfigSO)) {}

// A field "speed" of an asset "Player" gives "GUI_speed_Player". The name is the only link between
// a field and its stored value, so renaming either one leaves the old file unread.
std::string GUIConfigStorage::Key(const FieldInfoData& data) {
  return "GUI_" + data.Field.Name + "_" + data.Configuration->Name();
}

void GUIConfigStorage::CheckDir() {
  const std::string root = engine::Paths::Join(engine::Paths::PersistentDataPath(), DATA_FOLDER);
  for (const std::string& folder : {root, root + "/SAVE", root + "/DEFAULT"})
    if (!engine::Files::IsDirectory(folder)) engine::Files::CreateDirectories(folder);
  // The closing slash is required, since file paths are made by plain concatenation of path and
  // key.
  savePath_ = root + "/SAVE/";
  savePathDefault_ = root + "/DEFAULT/";
}

void GUIConfigStorage::SaveExistsState(const SaveExists& saveExists) {
  engine::Files::WriteAllText(engine::Paths::Join(engine::Paths::PersistentDataPath(), SAVE_MARKER),
                              saveExists.Exists ? "{\"Exists\":true}" : "{\"Exists\":false}");
}

void GUIConfigStorage::ReadSaveExists() {
  const std::string file = engine::Paths::Join(engine::Paths::PersistentDataPath(), SAVE_MARKER);
  // Reset first, so that a missing file, a marker without "Exists" and a failed parse all end with
  // the default state.
  serializeExists_ = SaveExists();
  if (!engine::Files::IsFile(file)) return;
  const std::string text = engine::Files::ReadAllText(file);
  // Handled before parsing, because empty text is not valid JSON and would otherwise be moved
  // aside as corrupt.
  if (text.empty()) {
    SaveExistsState(serializeExists_);
    return;
  }
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    if (auto v = json.find("Exists"); v != json.end()) {
      if (!v->is_boolean()) throw std::runtime_error("Exists is not true or false");
      serializeExists_.Exists = v->get<bool>();
    }
  } catch (const std::exception& e) {
    // Once the bad file is moved, the next start finds no marker and does not repeat the warning.
    const std::string aside = engine::Files::MoveAside(file);
    engine::Log::Warning(file + ": " + e.what() + "; moved aside to " + aside +
                         " and read as not saved yet");
  }
}

void GUIConfigStorage::FindVariables() {
  // Makes a repeated call rebuild the list instead of adding every field twice.
  configuratorFields_.clear();
  const std::vector<const EditorTemplate*> templates = guiConfigSO_.ExtensionTemplates();
  for (const auto& asset : configurations_) {
    if (!asset) continue;
    const std::vector<TunableField> fields = GUISerializable::FieldsOf(*asset);
    if (fields.empty()) continue;
    // The raw pointer stays valid because configurations_ shares ownership of the asset. The group
    // is added before its fields are matched, so if a later field throws, the fields already
    // matched remain in it.
    configuratorFields_.push_back(ConfiguratorFields{asset.get(), {}});
    for (const TunableField& field : fields) {
      const EditorTemplate* serving = nullptr;
      for (const EditorTemplate* t : templates) {
        // The first match wins: with two templates of the same kind, the one listed later in the
        // settings is never used.
        if (t->GetInputType() == field.Kind) {
          serving = t;
          break;
        }
      }
      if (!serving)
        throw std::runtime_error(
            "No implemented support for a field of the type: " + field.TypeName +
            ". You should implement the handling of the given field.");
      configuratorFields_.back().FieldInfoDatas.push_back(
          FieldInfoData{field.ConflictingVariable, field, asset.get(), serving});
    }
  }
}

void GUIConfigStorage::Apply(const FieldInfoData& data, const TunableValue& value,
                             const std::string& file) {
  // Write reports whether the field took the value. After a refusal the field is read again, so
  // the warning shows the value really in force.
  if (data.Field.Write(*data.Configuration, value)) return;
  engine::Log::Warning(file + ": " + ValueRecord::ToJson(value) + " is not a value " +
                       data.Configuration->Name() + "." + data.Field.Name + " can take; it keeps " +
                       ValueRecord::ToJson(data.Field.Read(*data.Configuration)));
}

void GUIConfigStorage::ReadVariablesFromPrefs() {
  for (const ConfiguratorFields& fields : configuratorFields_) {
    for (const FieldInfoData& data : fields.FieldInfoDatas) {
      if (!data.GUIInputConfig) continue;
      const std::string key = Key(data);
      // Without this check a field that was never stored would get a new zero record, and that
      // zero would replace the value authored in the asset.
      if (!engine::Files::IsFile(savePath_ + key)) continue;
      if (auto value = data.GUIInputConfig->LoadFieldFromPrefs(key, savePath_))
        Apply(data, *value, savePath_ + key);
    }
  }
}

void GUIConfigStorage::SaveVariablesInPrefs() {
  for (const ConfiguratorFields& fields : configuratorFields_) {
    for (const FieldInfoData& data : fields.FieldInfoDatas) {
      if (!data.GUIInputConfig) continue;
      const std::string key = Key(data);
      const TunableValue current = data.Field.Read(*data.Configuration);
      data.GUIInputConfig->SaveFieldInPrefs(current, key, savePath_);
      // DEFAULT is written once and then left alone. If a field is first saved as 5 and later as
      // 8, SAVE holds 8 and DEFAULT still holds 5, which is what a reset brings back.
      if (!engine::Files::IsFile(savePathDefault_ + key))
        data.GUIInputConfig->SaveFieldInPrefs(current, key, savePathDefault_);
    }
  }
  // The marker comes last, so a write that throws in the loop does not newly mark values as
  // stored.
  serializeExists_ = SaveExists{true};
  SaveExistsState(serializeExists_);
}

void GUIConfigStorage::ReadDefaultsIntoAssets() {
  for (const ConfiguratorFields& fields : configuratorFields_) {
    for (const FieldInfoData& data : fields.FieldInfoDatas) {
      if (!data.GUIInputConfig) continue;
      const std::string key = Key(data);
      // Unlike the SAVE pass, this one does not check for the file: a missing default is created
      // as zero and a number field becomes 0, while a string field gets no value and keeps its
      // text.
      if (auto value = data.GUIInputConfig->LoadFieldFromPrefs(key, savePathDefault_))
        Apply(data, *value, savePathDefault_ + key);
    }
  }
}

void GUIConfigStorage::DeleteProgress() {
  const std::string file = PlayerProgressHelper::SaveFilePath();
  if (engine::Files::IsFile(file)) engine::Files::Delete(file);
}

void GUIConfigStorage::ApplySavedValues(
    const std::vector<std::shared_ptr<Configuration>>& configurations) {
  // Content without the console's settings has nothing to apply, and says so
  // only when the console itself is opened.
  if (!engine::Files::IsFile(
          engine::Paths::Join(engine::Paths::ResourcesPath(),
                              std::string(GUIConfigSO::SETTING_RESOURCES_PATH) + ".json")))
    return;
  GUIConfigSO settings = GUIConfigSO::Load();
  // Leaves before the persistent folder is touched when the feature is switched off.
  if (!settings.SerializeChangesAfterBuild) return;
  // Keeps an exception, such as the one FindVariables throws for an unsupported field, from
  // stopping the game's start.
  engine::Log::Guard([&] {
    GUIConfigStorage storage(configurations, std::move(settings));
    storage.CheckDir();
    storage.ReadSaveExists();
    // Leaves only the guarded block, and saves the discovery work when nothing was stored.
    if (!storage.SerializeExists().Exists) return;
    storage.FindVariables();
    storage.ReadVariablesFromPrefs();
  });
}

}  // namespace KIVExtensions::ConfigGUI
