#pragma once
// The storage side of the console controller: discovery of the tunable fields
// of the configuration assets, and the value files in the persistent data
// folder P:
//   P/GUI_CONFIG_DATA/SAVE/<key>     a field's value as last stored
//   P/GUI_CONFIG_DATA/DEFAULT/<key>  a field's value as first stored
//   P/GUICONFIG_SAVE                 {"Exists":true} once anything was stored
// key = "GUI_" + field name + "_" + asset name. Every file is compact JSON
// without a byte-order mark or a final line break, written atomically.
#include <memory>
#include <string>
#include <vector>

#include "devconsole/ConsoleRecords.h"
#include "devconsole/GUIConfigSO.h"

class Configuration;

namespace KIVExtensions::ConfigGUI {

class GUIConfigStorage {
 public:
  static constexpr const char* DATA_FOLDER = "GUI_CONFIG_DATA";
  static constexpr const char* SAVE_MARKER = "GUICONFIG_SAVE";

  GUIConfigStorage(std::vector<std::shared_ptr<Configuration>> configurations,
                   GUIConfigSO guiConfigSO);

  static std::string Key(const FieldInfoData& data);

  // Creates the folders where missing and sets SavePath and SavePathDefault
  // (both end in "/").
  void CheckDir();
  const std::string& SavePath() const { return savePath_; }
  const std::string& SavePathDefault() const { return savePathDefault_; }

  // Start-up: reads the marker file if there is one. An empty file is written
  // back as {"Exists":false}; one that is not the marker's JSON is moved aside
  // (GUICONFIG_SAVE.corrupt) with a warning and reads as false.
  void ReadSaveExists();
  const SaveExists& SerializeExists() const { return serializeExists_; }
  void SaveExistsState(const SaveExists& saveExists);

  // Discovery. Throws std::runtime_error for a field no editor serves; what
  // was found up to there stays.
  void FindVariables();
  const std::vector<ConfiguratorFields>& Fields() const { return configuratorFields_; }
  const std::vector<std::shared_ptr<Configuration>>& Configurations() const {
    return configurations_;
  }
  const GUIConfigSO& Settings() const { return guiConfigSO_; }

  // The SAVE files, where present, into the assets.
  void ReadVariablesFromPrefs();
  // Every field's value into its SAVE file, and into its DEFAULT file when
  // that is missing; then the marker.
  void SaveVariablesInPrefs();
  // The DEFAULT files (created with the zero value where missing) into the assets.
  void ReadDefaultsIntoAssets();

  // Writes a stored value into its field, unless the field refuses it: then
  // a warning names the file and the field keeps its value.
  static void Apply(const FieldInfoData& data, const TunableValue& value, const std::string& file);

  // The player's progress file, deleted if it exists.
  static void DeleteProgress();

  // The game's start: with SerializeChangesAfterBuild set and values stored
  // before, applies the SAVE files to the assets, so that a tuned value holds
  // from the first level on and not only after a visit to the console.
  // Writes nothing; problems are logged and play goes on.
  static void ApplySavedValues(const std::vector<std::shared_ptr<Configuration>>& configurations);

 private:
  std::vector<std::shared_ptr<Configuration>> configurations_;
  GUIConfigSO guiConfigSO_;
  std::vector<ConfiguratorFields> configuratorFields_;
  SaveExists serializeExists_;
  std::string savePath_;
  std::string savePathDefault_;
};

}  // namespace KIVExtensions::ConfigGUI
