/*
 * Moves the values of tunable configuration fields between the assets in memory and small JSON
 * files, one file per field in a folder of current values and one in a folder of first values. A
 * marker file tells whether anything was stored. CheckDir sets the folder paths and FindVariables
 * builds the field list, so both have to run before values are read or stored. A record read from
 * disk must pass its field's own check before it reaches the asset; one that fails is set aside,
 * and a start-up store does not write it again.
 */
#include "devconsole/GUIConfigStorage.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/Configuration.h"
#include "devconsole/ConsoleFile.h"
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

// AnySavedValue recognises value files by the same GUI_ prefix, so the two must change together.
// Field SpawnInterval of an asset named Gameplay gives GUI_SpawnInterval_Gameplay; after renaming
// either one, the earlier files are no longer found.
std::string GUIConfigStorage::Key(const FieldInfoData& data) {
  return "GUI_" + data.Field.Name + "_" + data.Configuration->Name();
}

std::vector<std::string> GUIConfigStorage::ValueFolders() {
  const std::string root = engine::Paths::Join(engine::Paths::PersistentDataPath(), DATA_FOLDER);
  return {root + "/SAVE", root + "/DEFAULT"};
}

// Until this has run both paths are empty strings, and folder + key would be a bare file name.
void GUIConfigStorage::CheckDir() {
  const std::string root = engine::Paths::Join(engine::Paths::PersistentDataPath(), DATA_FOLDER);
  for (const std::string& folder : {root, root + "/SAVE", root + "/DEFAULT"})
    if (!engine::Files::IsDirectory(folder)) engine::Files::CreateDirectories(folder);
  savePath_ = root + "/SAVE/";
  savePathDefault_ = root + "/DEFAULT/";
}

std::string GUIConfigStorage::MarkerPath() {
  return engine::Paths::Join(engine::Paths::PersistentDataPath(), SAVE_MARKER);
}

// Worked out afresh instead of taken from savePath_, so the static AnySavedValue can use it
// without CheckDir having run.
std::string GUIConfigStorage::SaveFolder() {
  return engine::Paths::Join(engine::Paths::PersistentDataPath(), DATA_FOLDER) + "/SAVE/";
}

// Stands in for a marker that cannot be read. A file GUI_SpawnInterval_Gameplay counts; a name
// with .corrupt anywhere in it, a name without the prefix, or a folder does not.
bool GUIConfigStorage::AnySavedValue() {
  std::vector<std::string> names;
  try {
    names = engine::Files::List(SaveFolder());
  } catch (const engine::FileError&) {
    return false;  // no folder yet
  }
  for (const std::string& name : names)
    if (name.rfind("GUI_", 0) == 0 && name.find(".corrupt") == std::string::npos &&
        engine::Files::IsFile(SaveFolder() + name))
      return true;
  return false;
}

void GUIConfigStorage::SaveExistsState(const SaveExists& saveExists) {
  engine::Files::WriteAllText(MarkerPath(),
                              saveExists.Exists ? "{\"Exists\":true}" : "{\"Exists\":false}");
}

void GUIConfigStorage::ReadSaveExists() {
  const std::string file = MarkerPath();
  // Reset first, so that a missing marker leaves the default state and not the result of an
  // earlier read.
  serializeExists_ = SaveExists();
  markerHeld_ = false;
  const ConsoleFile found = ConsoleFile::Read(file);
  std::string problem = found.problem;
  if (found.state == ConsoleFile::State::Missing) {
    // Set aside by an earlier run: the values saved since then still count,
    // and the marker waits for the tester's next save.
    if (!ConsoleFile::WasSetAside(file)) return;
    markerHeld_ = true;
    serializeExists_.Exists = AnySavedValue();
    return;
  }
  if (found.state == ConsoleFile::State::Text) {
    try {
      const nlohmann::json json = nlohmann::json::parse(found.text);
      if (!json.is_object()) throw std::runtime_error("not a JSON object");
      // An object without Exists is accepted and keeps the default, while {"Exists":1} throws and
      // is handled as damaged.
      if (auto v = json.find("Exists"); v != json.end()) {
        if (!v->is_boolean()) throw std::runtime_error("Exists is not true or false");
        serializeExists_.Exists = v->get<bool>();
      }
      return;
    } catch (const std::exception& e) {
      // Control now falls out of the block to the set-aside below, where a file that gave no text
      // at all arrives too.
      problem = e.what();
    }
  }
  // A damaged marker says nothing about the values: the SAVE files do.
  markerHeld_ = true;
  // Looked up before SetAside, because the wording of its message depends on the answer.
  serializeExists_.Exists = AnySavedValue();
  ConsoleFile::SetAside(file, problem,
                        serializeExists_.Exists
                            ? "the saved values are applied as before, and the marker is "
                              "written again by the next save"
                            : "no values are saved yet");
}

// Pairs each field with the first template of equal kind, so template order decides when two serve
// the same kind. The entries hold raw asset pointers, which stay valid because configurations_
// shares ownership of the assets.
void GUIConfigStorage::FindVariables() {
  configuratorFields_.clear();
  const std::vector<const EditorTemplate*> templates = guiConfigSO_.ExtensionTemplates();
  for (const auto& asset : configurations_) {
    if (!asset) continue;
    const std::vector<TunableField> fields = GUISerializable::FieldsOf(*asset);
    if (fields.empty()) continue;
    // Added before its fields are matched, so that back() below is this asset's entry. An asset
    // without tunable fields gets none.
    configuratorFields_.push_back(ConfiguratorFields{asset.get(), {}});
    for (const TunableField& field : fields) {
      const EditorTemplate* serving = nullptr;
      for (const EditorTemplate* t : templates) {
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

namespace {
// `{"value":0} is not a value Gameplay.FlyightDuration can take (FlyightDuration must be positive,
// is 0)`
std::string Refused(const FieldInfoData& data, const TunableValue& value, const std::string& why) {
  return ValueRecord::ToJson(value) + " is not a value " + data.Configuration->Name() + "." +
         data.Field.Name + " can take (" + why + ")";
}
}  // namespace

bool GUIConfigStorage::Apply(const FieldInfoData& data, const TunableValue& value,
                             const std::string& source) {
  // The refusal is asked for before anything is written, so the value read back for the warning is
  // the one the field keeps.
  const std::optional<std::string> why = data.Field.Refusal(*data.Configuration, value);
  if (!why) return data.Field.Write(*data.Configuration, value);
  engine::Log::Warning(source + ": " + Refused(data, value, *why) + "; it keeps " +
                       ValueRecord::ToJson(data.Field.Read(*data.Configuration)));
  return false;
}

void GUIConfigStorage::ApplyStored(const FieldInfoData& data, const std::string& key,
                                   const std::string& folder) {
  const std::optional<TunableValue> value = data.GUIInputConfig->LoadFieldFromPrefs(key, folder);
  // No value means there is nothing to apply, and the field stays as it is.
  if (!value) return;
  const std::optional<std::string> why = data.Field.Refusal(*data.Configuration, *value);
  if (!why) {
    data.Field.Write(*data.Configuration, *value);
    return;
  }
  // A record the field refuses is set aside like a damaged one, so the next
  // store does not write over what the tester saved.
  ConsoleFile::SetAside(folder + key, Refused(data, *value, *why),
                        "it keeps " + ValueRecord::ToJson(data.Field.Read(*data.Configuration)));
}

void GUIConfigStorage::ReadVariablesFromPrefs() {
  for (const ConfiguratorFields& fields : configuratorFields_)
    for (const FieldInfoData& data : fields.FieldInfoDatas)
      if (data.GUIInputConfig) ApplyStored(data, Key(data), savePath_);
}

void GUIConfigStorage::SaveVariablesInPrefs(StoreKind kind) {
  for (const ConfiguratorFields& fields : configuratorFields_) {
    for (const FieldInfoData& data : fields.FieldInfoDatas) {
      if (!data.GUIInputConfig) continue;
      const std::string key = Key(data);
      // Read once per field, so that a first store puts the same value in both folders. With 3
      // stored first and 5 later, SAVE holds 5 and DEFAULT still 3.
      const TunableValue current = data.Field.Read(*data.Configuration);
      for (const std::string& folder : {savePath_, savePathDefault_}) {
        const std::string file = folder + key;
        // An existing DEFAULT file is never rewritten.
        if (folder == savePathDefault_ && engine::Files::Exists(file)) continue;
        // A file set aside waits for the tester's own save.
        if (kind == StoreKind::StartUp && !engine::Files::Exists(file) &&
            ConsoleFile::WasSetAside(file))
          continue;
        // Caught per file: a failed SAVE write still lets the DEFAULT write and the remaining
        // fields go ahead.
        try {
          data.GUIInputConfig->SaveFieldInPrefs(current, key, folder);
        } catch (const engine::FileError& e) {
          engine::Log::Warning(std::string(e.what()) + "; " + data.Configuration->Name() + "." +
                               data.Field.Name + " is not stored there, the other values are");
        }
      }
    }
  }
  // The marker comes after the values, so a first store cut short leaves none behind. The state in
  // memory becomes true even when a held marker keeps the file from being written.
  serializeExists_ = SaveExists{true};
  if (kind == StoreKind::StartUp && markerHeld_) return;
  try {
    SaveExistsState(serializeExists_);
    // Cleared only once the write has succeeded; after a failure a damaged marker stays held
    // against start-up stores.
    markerHeld_ = false;
  } catch (const engine::FileError& e) {
    engine::Log::Warning(std::string(e.what()) + "; the values are stored without their marker");
  }
}

// Changes the assets only. The SAVE files keep the tuned values until SaveVariablesInPrefs runs.
void GUIConfigStorage::ReadDefaultsIntoAssets() {
  for (const ConfiguratorFields& fields : configuratorFields_)
    for (const FieldInfoData& data : fields.FieldInfoDatas)
      if (data.GUIInputConfig) ApplyStored(data, Key(data), savePathDefault_);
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
  if (!settings.SerializeChangesAfterBuild) return;
  // A damaged file is only set aside: no value is written here.
  engine::Log::Guard([&] {
    // A temporary storage is enough, since it shares the caller's assets and the values written to
    // them outlive it. CheckDir must precede the reading of values, and FindVariables fills the
    // list that ReadVariablesFromPrefs walks. If a field has no serving editor, FindVariables
    // throws before any value is applied.
    GUIConfigStorage storage(configurations, std::move(settings));
    storage.CheckDir();
    storage.ReadSaveExists();
    if (!storage.SerializeExists().Exists) return;
    storage.FindVariables();
    storage.ReadVariablesFromPrefs();
  });
}

}  // namespace KIVExtensions::ConfigGUI
