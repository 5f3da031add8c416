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

  // The SAVE and DEFAULT folders of the data folder, with no trailing "/".
  static std::vector<std::string> ValueFolders();
  // Creates the folders where missing and sets SavePath and SavePathDefault
  // (both end in "/").
  void CheckDir();
  const std::string& SavePath() const { return savePath_; }
  const std::string& SavePathDefault() const { return savePathDefault_; }

  // Start-up: reads the marker file if there is one. A damaged one (empty, not
  // the marker's JSON, not a file) is set aside with a warning and reads as
  // true when SAVE files hold values, so a byte lost from the marker never
  // drops what the tester saved; it is written again only by a tester's save.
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

  // The SAVE files, where present, into the assets. A file that is damaged,
  // or holds a value its field refuses, is set aside with a warning and its
  // field keeps the value it has.
  void ReadVariablesFromPrefs();
  // Who stores: the console's own store at every visit, or a tester's save
  // (Save, Clear and save, Reset).
  enum class StoreKind { StartUp, Tester };
  // Every field's value into its SAVE file, and into its DEFAULT file when
  // that is missing; then the marker. A write that fails skips its field with
  // a warning. The start-up store leaves alone what was set aside (a value
  // file now missing, a damaged marker): only a tester's save writes them.
  void SaveVariablesInPrefs(StoreKind kind = StoreKind::Tester);
  // The DEFAULT files into the assets, as ReadVariablesFromPrefs does the SAVE
  // files: a missing or damaged one leaves its field as it is.
  void ReadDefaultsIntoAssets();

  // Writes a value into its field; false, with a warning naming `source`,
  // when the field refuses it (the field keeps its value).
  static bool Apply(const FieldInfoData& data, const TunableValue& value,
                    const std::string& source);

  // The player's progress file, deleted if it exists.
  static void DeleteProgress();

  // The game's start: with SerializeChangesAfterBuild set and values stored
  // before, applies the SAVE files to the assets, so that a tuned value holds
  // from the first level on and not only after a visit to the console.
  // Writes no value; problems are logged and play goes on.
  static void ApplySavedValues(const std::vector<std::shared_ptr<Configuration>>& configurations);

 private:
  static std::string MarkerPath();
  static std::string SaveFolder();
  // Whether the SAVE folder holds a value file.
  static bool AnySavedValue();
  // The record of `data` in `folder` into its field (see ReadVariablesFromPrefs).
  void ApplyStored(const FieldInfoData& data, const std::string& key, const std::string& folder);

  std::vector<std::shared_ptr<Configuration>> configurations_;
  GUIConfigSO guiConfigSO_;
  std::vector<ConfiguratorFields> configuratorFields_;
  SaveExists serializeExists_;
  bool markerHeld_ = false;  // the marker was damaged: only a tester's save writes it
  std::string savePath_;
  std::string savePathDefault_;
};

}  // namespace KIVExtensions::ConfigGUI
