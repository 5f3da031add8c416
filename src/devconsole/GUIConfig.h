#pragma once
// The console controller, the heart of the scene "GUIConfiguratorSettingsScene":
// at creation it finds the tunable fields of the configuration assets, applies
// and stores their values (see GUIConfigStorage), and builds the form, one
// section per asset and one for the tunable methods; its public operations
// are what the console's buttons call. It also fills the log view from the
// captured log and shares the log.
//
// Sections: start-up and storage actions; the form (GenerateGUI, ReadMethods,
// SplitCamelCase); the log view (OpenConsole ... ShareLog).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devconsole/GUIConfigStorage.h"
#include "devconsole/GUIInputConfig.h"
#include "devconsole/SortType.h"
#include "devconsole/TunableMethod.h"
#include "diagnostics/LogRecord.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Configuration;

namespace engine {
class GameObject;
}
namespace engine::ui {
class Dropdown;
class RecyclingList;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI {

class HeaderController;
class LogSection;
namespace Types {
class MethodType;
}

class GUIConfig : public engine::Component {
 public:
  // Set by the scene (authored content).
  engine::ui::Dropdown* sortDropdown = nullptr;
  engine::GameObject* console = nullptr;
  engine::ui::RecyclingList* consoleViewport = nullptr;
  std::function<Types::MethodType*(engine::Transform&)> methodTypeButton;
  std::function<HeaderController*(engine::Transform&)> headerTemplate;
  std::function<LogSection*(engine::Transform&)> logSectionTemplate;
  engine::ui::RectTransform* content = nullptr;
  engine::GameObject* WarningPanel = nullptr;
  engine::GameObject* WarningPanelDefault = nullptr;
  engine::GameObject* ResetToDefaultButton = nullptr;
  engine::ui::Text* shareMessage = nullptr;  // where the shared log went
  // WarningPanel's title and message: what is really in the way of a save.
  engine::ui::Text* warningTitle = nullptr;
  engine::ui::Text* warningMessage = nullptr;
  // The game's configuration assets, shared with the game scene.
  std::vector<std::shared_ptr<Configuration>> configurations;

  // Storage actions (bound to the console's buttons).
  void TrySaveVariables();
  void SetVariablesToDefaultPrompt();
  void SetVariablesToDefault();
  void ClearDataAndSave();
  void CancelSave();
  void GoToGame();

  // The log view.
  void OpenConsole();
  void Sort(int value);
  void CloseConsole();
  void ShareLog();
  // The text ShareLog hands over for these entries, oldest first.
  static std::string ShareText(const std::vector<Log>& logs);
  // The entries in the order of `sortType` (stable); none for another value.
  static std::vector<Log> Sorted(const std::vector<Log>& logs, int sortType);

  // A value as the panels show it: numbers in the culture's way, "on"/"off".
  static std::string ShownValue(const TunableValue& value);
  // A member name as a label: "maxHPValue" → "Max HP Value" (+ ":" for a field).
  static std::string SplitCamelCase(const std::string& str, bool isField);

  const std::vector<GUIInputConfig*>& SavedFields() const { return savedFields; }
  const GUIConfigStorage* Storage() const { return storage_.get(); }
  // The entries the log view shows, in its order.
  const std::vector<Log>& ShownLogs() const { return shownLogs_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartUp();
  void SaveVariables();
  // Why the form's changed values cannot all be saved, one line per refused
  // row; empty when they can.
  std::vector<std::string> RefusedRows() const;
  // Fills WarningPanel's texts: the changed Conflict fields, what the
  // progress holds that Clear and save would delete, and any refused value.
  void DescribeConflict();
  // A method button's click: the rows of the fields the method reads hand
  // their typed values to the asset first, and rows whose field the method
  // changed show the new value after.
  void InvokeFromForm(const TunableMethod& method, Configuration& asset);
  void GenerateGUI();
  void ReadMethods();
  void FillConsole(int sortType);

  std::unique_ptr<GUIConfigStorage> storage_;
  std::vector<GUIInputConfig*> savedFields;
  std::vector<Log> shownLogs_;
  int sortListener_ = 0;
  LogSection* measure_ = nullptr;  // a hidden row that measures entries
};

}  // namespace KIVExtensions::ConfigGUI
