#pragma once
// An editor template as the console settings name it: the kind it serves, how
// a form row of it is made, and its storage operations (which need no row, so
// the game's start-up can use them too).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devconsole/GUIInputConfig.h"
#include "devconsole/TunableValue.h"

namespace engine {
class Transform;
}

namespace KIVExtensions::ConfigGUI {

struct EditorTemplate {
  std::string Name;  // "FloatType"
  TunableKind Kind = TunableKind::Other;
  // A new row of this editor under `parent`.
  std::function<GUIInputConfig*(engine::Transform& parent)> Build;

  TunableKind GetInputType() const { return Kind; }
  void SaveFieldInPrefs(const TunableValue& inputField, const std::string& key,
                        const std::string& path) const {
    GUIInputConfig::SaveRecord(Kind, inputField, key, path);
  }
  std::optional<TunableValue> LoadFieldFromPrefs(const std::string& key,
                                                 const std::string& path) const {
    return GUIInputConfig::LoadRecord(Kind, key, path);
  }

  // The game's editors by name (the eight kinds), or nullptr.
  static const EditorTemplate* Find(const std::string& name);
  // Adds or replaces a template (tests of kinds the game lacks).
  static void Register(EditorTemplate editorTemplate);
  static void Unregister(const std::string& name);
};

}  // namespace KIVExtensions::ConfigGUI
