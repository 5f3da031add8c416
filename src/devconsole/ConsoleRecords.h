#pragma once
// The console's records: a discovered field with the editor that serves it,
// the fields of one asset, and the marker that values have been stored.
#include <vector>

#include "devconsole/EditorTemplate.h"
#include "devconsole/TunableField.h"
#include "devconsole/VariableType.h"

class Configuration;

namespace KIVExtensions::ConfigGUI {

struct FieldInfoData {
  VariableType variableType = VariableType::Normal;
  TunableField Field;
  ::Configuration* Configuration = nullptr;
  const EditorTemplate* GUIInputConfig = nullptr;
};

struct ConfiguratorFields {
  ::Configuration* Configuration = nullptr;
  std::vector<FieldInfoData> FieldInfoDatas;
};

struct SaveExists {
  bool Exists = false;
};

}  // namespace KIVExtensions::ConfigGUI
