#pragma once
// The console's own settings asset, content/GUIConfigSO.json: whether saved
// values are applied at start-up, the scene "go to game" loads, and the editor
// templates discovery may use, in order.
#include <string>
#include <vector>

#include "devconsole/EditorTemplate.h"

namespace KIVExtensions::ConfigGUI {

struct GUIConfigSO {
  static constexpr const char* SETTING_RESOURCES_PATH = "GUIConfigSO";

  bool SerializeChangesAfterBuild = false;
  std::string MainScene;
  std::vector<std::string> ExtensionTypes;  // editor template names

  // Reads the asset from the resources folder, on every call. A missing or
  // malformed file is logged as an error naming the file and the member and
  // gives the defaults (no main scene, no editors).
  static GUIConfigSO Load();
  static GUIConfigSO FromJson(const std::string& text, const std::string& where);

  // The templates ExtensionTypes names, in order; unknown names are logged
  // and left out.
  std::vector<const EditorTemplate*> ExtensionTemplates() const;
};

}  // namespace KIVExtensions::ConfigGUI
